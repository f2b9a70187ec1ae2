#pragma once

// What a partner card shows, computed afresh from the records each time it is drawn: the facts,
// the contacts by role, the hosted project cards in order, the logo's cache key and the links.

#include "model/Enums.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class Partner;
class PartnerContact;
class PracticumPlacement;

namespace PartnerCardContent {

// One short fact of the card: its caption, the partner's text and the symbol.
struct Fact {
    QString label;
    QString value;
    QString icon;
    friend bool operator==(const Fact&, const Fact&) = default;
};

// Type, Location, Founded, Staff, Budget, Serves — those whose value is not blank after trimming
// spaces and tabs; values kept as stored.
QList<Fact> facts(const Partner& partner);

// The contact types the card always shows (with a "Not recorded" row when nobody has the type).
QList<PartnerContactType> keyContactTypes();
// The symbol of a contact type.
QString symbol(PartnerContactType type);

// The partner's contacts of one type, by name under the plain text order (code points after
// canonical decomposition, case-sensitive: "Zoe" before "adam"); equal names keep their order.
QList<PartnerContact*> contacts(const Partner& partner, PartnerContactType type);
// The plain text order of names and project titles.
bool plainTextLess(const QString& a, const QString& b);

// The partner's hosted cards, later terms first, cards whose term does not parse last; within one
// term by project title in the plain text order; otherwise in the relationship's order.
QList<PracticumPlacement*> projects(const Partner& partner);
// The line under a project's title: the kind, the term as stored and the student's name (or
// "No student yet"), the non-empty ones joined by " · ".
QString projectSummary(const PracticumPlacement& card);
// The symbol of a placement kind.
QString symbol(PracticumKind kind);

// The image cache key of a stored logo: the id's upper-case text, "-logo-", the logo's byte count
// (0 without a logo). A new logo of another size gets a new key.
QString logoCacheKey(const Partner& partner);

// The website as a link: only an http or https address with a host; anything else is shown as
// plain text.
std::optional<QUrl> websiteURL(const QString& website);
// A contact's e-mail link: only for one plain address (no white space, "," or ";", exactly one
// "@" neither first nor last), percent-encoded, so a stored text cannot add recipients, headers
// or a body.
std::optional<QUrl> emailURL(const QString& email);

} // namespace PartnerCardContent
