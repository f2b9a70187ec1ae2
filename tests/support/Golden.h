#pragma once

// Golden files: expected output kept beside a test's input in tests/<subsystem>/data/.

#include <QString>

// Compares actual with the golden file at path (UTF-8) and fails the calling test where they
// differ, naming the first line that does. With ORVANE_WRITE_GOLDEN=1 it first writes actual to
// path: `make golden` runs every test that compares a golden file that way, through ctest, in
// the tests' own time zone and locale. A test run outside that environment (the binary started
// by hand) refuses to write, so that a golden file never takes another machine's dates or
// numbers; review the diff before committing.
void compareGolden(const QString& actual, const QString& path);
