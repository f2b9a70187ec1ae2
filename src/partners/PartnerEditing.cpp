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
    if (!logoUnreadable)
        p.setLogoData(logoData);
}

bool PartnerDraft::canSave() const
{
    return !name.trimmed().isEmpty();
}

PartnerContactDraft PartnerContactDraft::of(const PartnerContact* c, PartnerContactType type)
{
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
    if (!url.isLocalFile())
        return fail(StudentPhoto::PhotoError(StudentPhoto::PhotoError::unreadable));
    return StudentPhoto::importFile(url.toLocalFile(), true);
}

Result<Partner*, QString> savePartner(ModelContext& context, std::optional<QUuid> partnerId,
                                      const PartnerDraft& fields)
{
    Partner* partner = nullptr;
    std::optional<PartnerDraft> before;
    if (partnerId) {
        partner = context.find<Partner>(*partnerId);
        if (!partner)
            return fail(QStringLiteral("This partner is no longer available."));
        before = PartnerDraft::of(partner);
        fields.writeTo(*partner);
    } else {
        auto fresh = std::make_unique<Partner>(QString());
        fields.writeTo(*fresh);
        partner = context.insert(std::move(fresh));
    }
    if (auto saved = context.save(); !saved) {
        if (before)
            before->writeTo(*partner);
        else
            context.remove(partner);
        return fail(saved.error().text());
    }
    return partner;
}

Result<PartnerContact*, QString> saveContact(ModelContext& context, const QUuid& partnerId,
                                             std::optional<QUuid> contactId,
                                             const PartnerContactDraft& fields)
{
    Partner* partner = context.find<Partner>(partnerId);
    if (!partner)
        return fail(QStringLiteral("This partner is no longer available."));
    PartnerContact* contact = nullptr;
    std::optional<PartnerContactDraft> before;
    if (contactId) {
        contact = context.find<PartnerContact>(*contactId);
        if (!contact)
            return fail(QStringLiteral("This contact is no longer available."));
        before = PartnerContactDraft::of(contact, contact->contactType());
        fields.writeTo(*contact);
    } else {
        auto fresh = std::make_unique<PartnerContact>(QString(), PartnerContactType::other);
        fields.writeTo(*fresh);
        contact = context.insert(std::move(fresh));
        contact->setPartner(partner);
    }
    if (auto saved = context.save(); !saved) {
        if (before)
            before->writeTo(*contact);
        else
            context.remove(contact);
        return fail(saved.error().text());
    }
    return contact;
}

} // namespace PartnerEditing
