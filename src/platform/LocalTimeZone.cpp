/*
 * Pins TZ to the zone file when it is unset; tzset applies it before any conversion runs.
 */
#include "platform/LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

#include <time.h>

namespace LocalTimeZone {

void pinProcessTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", QByteArray(":/etc/localtime"));
    tzset();
}

} // namespace LocalTimeZone
