#pragma once

// Local-time conversions (QDateTime in local time, the store's dates) ask the C library for the
// zone. When the TZ variable is unset, glibc looks at /etc/localtime again on every conversion
// (a stat call each time), which makes a redraw of every student's contact status several times
// slower. pinProcessTimeZone() sets TZ to ":/etc/localtime" when it is unset, so the zone file
// is read once: the same zone, without the per-conversion check. Call it first thing in main(),
// before any thread starts. A TZ that is set (even to the empty text) is left as it is.
// Consequence: a change of the system time zone is seen by the next start of the application.

namespace LocalTimeZone {
void pinProcessTimeZone();
}
