#pragma once

// Texts shown on buttons, check boxes, menu items and tabs treat "&" as a mnemonic marker.
// Titles and user data ("Import & Export", a matter called "Forms & fees") are shown as they
// stand: each "&" is doubled so that it appears as itself.

#include <QString>

inline QString literalAmpersands(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
