#pragma once

// The values of the partner and contact editors, the saves that write them, and the logo intake.

#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"
#include "students/StudentPhoto.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

class ModelContext;
class Partner;
class PartnerContact;

// The partner editor's fields: the thirteen profile texts, as typed, and the logo. of() names
// every field: a new one without a default initializer that it leaves out fails to compile.
struct PartnerDraft {
    QString name;
    QString sector;
    QString website;
    QString notes;
    QString orgDescription;
    QString orgType;
    QString location;
    QString foundedYear;
    QString staffSize;
    QString annualBudget;
    QString populationServed;
    QString contactPersonName;
    QString contactPersonEmail;
    std::optional<QByteArray> logoData;
    // The stored logo could not be read (logoReadError says why): writeTo() leaves it as it is
    // unless logoData is set anew and this cleared.
    bool logoUnreadable = false;
    QString logoReadError;

    // The partner's values; empty texts and no logo for none.
    static PartnerDraft of(const Partner* partner);
    void writeTo(Partner& partner) const;
    // Save is offered only while the name holds more than white space.
    bool canSave() const;

    friend bool operator==(const PartnerDraft&, const PartnerDraft&) = default;
};

// The contact editor's fields, as typed.
struct PartnerContactDraft {
    QString name;
    QString role;
    PartnerContactType contactType = PartnerContactType::other;
    QString email;
    QString phone;
    QString notes;

    // The contact's texts (empty for none) with the given type.
    static PartnerContactDraft of(const PartnerContact* contact, PartnerContactType type);
    void writeTo(PartnerContact& contact) const;
    bool canSave() const;
};

namespace PartnerEditing {

// Takes in a picked or dropped logo file: at most 20 MB (tested before reading), decoded and
// scaled to at most 512 pixels on its longer side, stored as PNG keeping transparency. A URL that
// is not a local file is unreadable.
Result<QByteArray, StudentPhoto::PhotoError> loadLogo(const QUrl& url);

// Writes the fields, exactly as typed, into the partner with partnerId (or a new partner, inserted,
// when none) and saves. Touches nothing but the partner's own values. When the save fails,
// everything the call wrote is put back (a new partner is gone again) and the store's error is
// returned; a partner that is no longer in the store is reported, not written.
Result<Partner*, SaveError> savePartner(ModelContext& context, std::optional<QUuid> partnerId,
                                        const PartnerDraft& fields);

// Writes the fields, exactly as typed, into the contact with contactId, or into a new contact of
// the partner when none, and saves; puts back its own writes on a failed save as savePartner
// does. An existing contact keeps its partner; a type whose stored title could not be read is
// left as stored unless the advisor chose one (ModelContext::keepsUnreadable).
Result<PartnerContact*, SaveError> saveContact(ModelContext& context, const QUuid& partnerId,
                                               std::optional<QUuid> contactId,
                                               const PartnerContactDraft& fields);

} // namespace PartnerEditing
