/*
 * Sorts one interaction into one of four classes at a moment and maps each class to the text shown
 * for it. The checks run in order: a Scheduled outcome wins even when the interaction is dated in
 * the future, and a future date wins over countsAsContact(), so only interactions dated at or
 * before the moment can be qualifying.
 */
#include "interactions/ContactQualification.h"

#include "model/Interaction.h"

ContactQualification contactQualification(const Interaction& interaction, const QDateTime& at)
{
    if (interaction.outcome() == InteractionOutcome::scheduled)
        return ContactQualification::scheduled;
    // Strictly after: an interaction dated exactly at the moment can still qualify.
    if (interaction.date() > at)
        return ContactQualification::futureDated;
    return interaction.countsAsContact() ? ContactQualification::qualifying
                                         : ContactQualification::notQualifying;
}

QString contactQualificationText(ContactQualification qualification)
{
    switch (qualification) {
    case ContactQualification::qualifying:
        return QStringLiteral("Qualifying contact at recorded date");
    case ContactQualification::scheduled:
        return QStringLiteral("Scheduled — does not reset contact timer");
    case ContactQualification::futureDated:
        return QStringLiteral("Future dated — not qualifying contact now");
    case ContactQualification::notQualifying:
        return QStringLiteral("Does not reset contact timer");
    }
    return {};
}
