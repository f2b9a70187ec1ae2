/*
 * Moves partner and contact values between stored records and the editors' drafts, and saves them.
 * of() copies a record into a draft, or gives an empty draft when there is none. The editor
 * changes the draft. savePartner and saveContact then look the record up again by id, take a
 * context snapshot, insert a new record when there is none, write the draft with writeTo(), and
 * call saveOrRestore with that snapshot so a failed save is undone. A record that has vanished
 * since the editor opened is reported before anything is written.
 */
#include "partners/PartnerEditing.h"

#include "model/ModelContext.h"
#include "model/Partner.h"

#include <memory>

PartnerDraft PartnerDraft::of(const Partner* p)
{
    if (!p)
        return {};
    // Every field by name: a field added to the draft and left out here does not compile.
    PartnerDraft fields{
        .name = p->name(),
        .sector = p->sector(),
        .website = p->website(),
        .notes = p->notes(),
        .orgDescription = p->orgDescription(),
        .orgType = p->orgType(),
        .location = p->location(),
        .foundedYear = p->foundedYear(),
        .staffSize = p->staffSize(),
        .annualBudget = p->annualBudget(),
        .populationServed = p->populationServed(),
        .contactPersonName = p->contactPersonName(),
        .contactPersonEmail = p->contactPersonEmail(),
        .logoData = p->logoData(),
        .logoUnreadable = false,
        .logoReadError = {},
    };
    // The read error counts only when no logo bytes came back. The draft then flags the logo as
    // unreadable, so writeTo() will not overwrite the stored logo with the empty value.
    if (const auto readError = p->blobReadError(); readError && !fields.logoData) {
        fields.logoUnreadable = true;
        fields.logoReadError = readError->text();
    }
    return fields;
}

void PartnerDraft::writeTo(Partner& p) const
{
    p.setName(name);
    p.setSector(sector);
    p.setWebsite(website);
    p.setNotes(notes);
    p.setOrgDescription(orgDescription);
    p.setOrgType(orgType);
    p.setLocation(location);
    p.setFoundedYear(foundedYear);
    p.setStaffSize(staffSize);
    p.setAnnualBudget(annualBudget);
    p.setPopulationServed(populationServed);
    p.setContactPersonName(contactPersonName);
    p.setContactPersonEmail(contactPersonEmail);
    // Writing logoData here while the logo is flagged unreadable would replace the stored logo
    // with none.
    if (!logoUnreadable)
        p.setLogoData(logoData);
}

bool PartnerDraft::canSave() const
{
    return !name.trimmed().isEmpty();
}

PartnerContactDraft PartnerContactDraft::of(const PartnerContact* c, PartnerContactType type)
{
    // A null contact gives empty texts with the caller's type.
    if (!c)
        return {.name = {}, .role = {}, .contactType = type, .email = {}, .phone = {}, .notes = {}};
    return {.name = c->name(),
            .role = c->role(),
            .contactType = type,
            .email = c->email(),
            .phone = c->phone(),
            .notes = c->notes()};
}

void PartnerContactDraft::writeTo(PartnerContact& c) const
{
    c.setName(name);
    c.setRole(role);
    // A type whose stored title could not be read stays as stored unless the advisor chose one:
    // the type the sheet was opened with stands in its place.
    if (const ModelContext* context = c.context(); !context || !context->keepsUnreadable(&c, "contactType"))
        c.setContactType(contactType);
    c.setEmail(email);
    c.setPhone(phone);
    c.setNotes(notes);
}

bool PartnerContactDraft::canSave() const
{
    return !name.trimmed().isEmpty();
}

namespace PartnerEditing {

Result<QByteArray, StudentPhoto::PhotoError> loadLogo(const QUrl& url)
{
    // Any non-local URL, such as a remote address, fails as unreadable without being imported.
    if (!url.isLocalFile())
        return fail(StudentPhoto::PhotoError(StudentPhoto::PhotoError::unreadable));
    return StudentPhoto::importFile(url.toLocalFile(), true);
}

Result<Partner*, SaveError> savePartner(ModelContext& context, std::optional<QUuid> partnerId,
                                        const PartnerDraft& fields)
{
    Partner* partner = partnerId ? context.find<Partner>(*partnerId) : nullptr;
    // A given id that no longer resolves fails before the snapshot, so nothing is written.
    if (partnerId && !partner)
        return fail(SaveError(QStringLiteral("This partner is no longer available.")));
    // The snapshot is taken before the insert, so restoring it on a failed save also removes a
    // newly inserted partner.
    const ContextSnapshot before = context.snapshot();
    if (!partner)
        partner = context.insert(std::make_unique<Partner>(QString()));
    fields.writeTo(*partner);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return partner;
}

Result<PartnerContact*, SaveError> saveContact(ModelContext& context, const QUuid& partnerId,
                                               std::optional<QUuid> contactId,
                                               const PartnerContactDraft& fields)
{
    Partner* partner = context.find<Partner>(partnerId);
    if (!partner)
        return fail(SaveError(QStringLiteral("This partner is no longer available.")));
    PartnerContact* contact = contactId ? context.find<PartnerContact>(*contactId) : nullptr;
    // Same check as for the partner: a missing contact is reported and nothing is written.
    if (contactId && !contact)
        return fail(SaveError(QStringLiteral("This contact is no longer available.")));
    const ContextSnapshot before = context.snapshot();
    if (!contact) {
        // A new contact starts as type other and is linked to the partner before writeTo(), which
        // then sets the draft's type. An existing contact is not re-linked, so it keeps its
        // partner even if partnerId names another.
        contact = context.insert(std::make_unique<PartnerContact>(QString(), PartnerContactType::other));
        contact->setPartner(partner);
    }
    fields.writeTo(*contact);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return contact;
}

} // namespace PartnerEditing
