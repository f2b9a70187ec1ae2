#pragma once

// The Partners screen's rules: which partners a search finds, their order, the texts of the two
// deletion confirmations, and the deletion itself.

#include "model/Result.h"
#include "model/SaveError.h"

#include <QList>
#include <QString>

class ModelContext;
class Partner;
class PartnerContact;
class Record;

namespace PartnerDirectory {

// Whether the partner matches a non-empty, already trimmed query: the query occurs, ignoring
// case (not accents), in the partner's name, sector, website, notes, description, type, location
// and population served, its contacts' names, positions, e-mail addresses, phone numbers and type
// titles, and its hosted cards' project titles, descriptions and terms, all joined by one space.
bool matchesSearch(const Partner& partner, const QString& query);

// The partners to show for a search text: all of them when it is blank after trimming, else the
// matching ones; ordered by name (localized standard order), equal names keeping their order.
QList<Partner*> filteredPartners(const QList<Partner*>& partners, const QString& search);

// The confirmation of a partner's deletion: its destructive button ("Delete " and the name, or
// "Delete partner" for an empty name) and its message (naming the hosted cards that stay).
QString deletePartnerActionTitle(const Partner& partner);
QString deletePartnerMessage(const Partner& partner);
// The confirmation of a contact's deletion: "Delete " and the name, or "Delete contact".
QString deleteContactActionTitle(const PartnerContact& contact);

// Deletes a partner (with its contacts; its cards, plans and capstone students lose the link) or
// a contact, and saves. When the save fails the record is back with everything its deletion
// changed, and the store's error is returned; other pending changes of the context stay.
Result<void, SaveError> deleteAndSave(ModelContext& context, Record* record);

} // namespace PartnerDirectory
