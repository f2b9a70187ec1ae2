#pragma once

// How one interaction counts for contact monitoring at a moment, with the texts that the
// interaction editor and the interactions timeline show. Uses the same qualification as
// ContactStatus (Interaction::countsAsContact() and "not dated after the moment").

#include <QDateTime>
#include <QString>

class Interaction;

enum class ContactQualification { qualifying, scheduled, futureDated, notQualifying };

// scheduled for a Scheduled outcome; else futureDated when dated after `at`; else qualifying
// when it counts as contact; else notQualifying.
ContactQualification contactQualification(const Interaction& interaction, const QDateTime& at);

// "Qualifying contact at recorded date", "Scheduled — does not reset contact timer", …
QString contactQualificationText(ContactQualification qualification);
