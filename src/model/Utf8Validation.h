#pragma once

// The end of the valid UTF-8 that starts at from: to when all of [from, to) is valid, otherwise
// the first byte of the first sequence that is not (no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut off by to).
const char* validUtf8End(const char* from, const char* to);
