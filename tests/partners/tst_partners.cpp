#include "partners/PartnerCardContent.h"
#include "partners/PartnerDirectory.h"
#include "partners/PartnerEditing.h"

#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/TextRules.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace PartnerCardContent;

namespace {

QStringList names(const QList<Partner*>& partners)
{
    QStringList out;
    for (const Partner* p : partners)
        out << p->name();
    return out;
}

QStringList contactNames(const QList<PartnerContact*>& contacts)
{
    QStringList out;
    for (const PartnerContact* c : contacts)
        out << c->name();
    return out;
}

PartnerContact* addContact(ModelContext& ctx, Partner* partner, const QString& name, PartnerContactType type)
{
    auto* c = ctx.create<PartnerContact>(name, type);
    c->setPartner(partner);
    return c;
}

PracticumPlacement* addCard(ModelContext& ctx, Partner* partner, const QString& term,
                            const QString& title = {})
{
    auto* card = ctx.create<PracticumPlacement>(PracticumKind::capstone, term);
    card->setProjectTitle(title);
    card->setPartner(partner);
    return card;
}

} // namespace

class TestPartners : public QObject {
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void listOrderAndBlankSearch();
    void deletingAPartnerKeepsPlacementsAndStudents();
    void deletingAContact();
    void failedDeletionBringsTheRecordBack();

    void facts();
    void contactsByTypeInPlainTextOrder();
    void projectsLatestTermFirst();
    void logoCacheKeyFollowsTheBytes();
    void websiteLinks_data();
    void websiteLinks();
    void emailLinks_data();
    void emailLinks();

    void logoKeepsTransparencyAt512();
    void draftCarriesEveryFieldThroughTheStore();
    void partnerSaveWritesAsTypedAndUndoesOnFailure();
    void unreadableLogoSurvivesAnEdit();
    void contactSaveJoinsThePartnerAndUndoesOnFailure();
};

void TestPartners::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    QTest::newRow("trimmed word") << QStringLiteral("  north \n") << true;
    QTest::newRow("other case") << QStringLiteral("NORTH CLINIC") << true;
    QTest::newRow("across name and sector") << QStringLiteral("clinic hospital") << true;
    QTest::newRow("website") << QStringLiteral("northclinic.org") << true;
    QTest::newRow("contact role") << QStringLiteral("data steward") << true;
    QTest::newRow("contact email") << QStringLiteral("ada@north") << true;
    QTest::newRow("contact phone") << QStringLiteral("555-0100") << true;
    QTest::newRow("contact type title") << QStringLiteral("finance") << true;
    QTest::newRow("project title") << QStringLiteral("readmission") << true;
    QTest::newRow("project term") << QStringLiteral("Fall 2026") << true;
    QTest::newRow("founded year") << QStringLiteral("1987") << false;
    QTest::newRow("budget") << QStringLiteral("$4M") << false;
    QTest::newRow("contact person") << QStringLiteral("Ravi") << false;
    QTest::newRow("contact notes") << QStringLiteral("prefers mornings") << false;
    QTest::newRow("student of a card") << QStringLiteral("Grace") << false;
    QTest::newRow("accent not folded") << QStringLiteral("sante") << false;
    QTest::newRow("accent kept") << QStringLiteral("santé") << true;
}

void TestPartners::search()
{
    QFETCH(QString, query);
    QFETCH(bool, found);
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* p = ctx->create<Partner>(QStringLiteral("North Clinic"));
    p->setSector(QStringLiteral("Hospital"));
    p->setWebsite(QStringLiteral("https://northclinic.org"));
    p->setPopulationServed(QStringLiteral("Santé rurale"));
    p->setFoundedYear(QStringLiteral("1987"));
    p->setAnnualBudget(QStringLiteral("$4M"));
    p->setContactPersonName(QStringLiteral("Ravi Shah"));
    PartnerContact* c = addContact(*ctx, p, QStringLiteral("Ada Obi"), PartnerContactType::finance);
    c->setRole(QStringLiteral("Data steward"));
    c->setEmail(QStringLiteral("ada@northclinic.org"));
    c->setPhone(QStringLiteral("555-0100"));
    c->setNotes(QStringLiteral("Prefers mornings"));
    PracticumPlacement* card =
        addCard(*ctx, p, QStringLiteral("Fall 2026"), QStringLiteral("Readmission risk"));
    auto* student = ctx->create<Student>();
    student->setFirstName(QStringLiteral("Grace"));
    card->setStudent(student);

    const QList<Partner*> shown = PartnerDirectory::filteredPartners({p}, query);
    QCOMPARE(shown.size(), found ? 1 : 0);
}

void TestPartners::listOrderAndBlankSearch()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    QList<Partner*> all;
    for (const char* name : {"Partner 10", "Partner 3", "partner", "Partner 2", "alpha"})
        all << ctx->create<Partner>(QString::fromLatin1(name));
    QCOMPARE(names(PartnerDirectory::filteredPartners(all, QStringLiteral(" \n "))),
             (QStringList{"alpha", "partner", "Partner 2", "Partner 3", "Partner 10"}));
    QCOMPARE(names(PartnerDirectory::filteredPartners(all, QStringLiteral("partner 1"))),
             QStringList{"Partner 10"});
}

void TestPartners::deletingAPartnerKeepsPlacementsAndStudents()
{
    TempStore store;
    QUuid partnerId, studentId, planId;
    QList<QUuid> cardIds, contactIds;
    {
        auto ctx = store.open();
        QVERIFY(ctx);
        auto* p = ctx->create<Partner>(QStringLiteral("North Clinic"));
        auto* other = ctx->create<Partner>(QStringLiteral("South Lab"));
        partnerId = p->id();
        contactIds << addContact(*ctx, p, QStringLiteral("Ada"), PartnerContactType::finance)->id()
                   << addContact(*ctx, p, QStringLiteral("Ben"), PartnerContactType::other)->id();
        for (const char* term : {"Fall 2025", "Spring 2026", "Summer 2026"})
            cardIds << addCard(*ctx, p, QString::fromLatin1(term))->id();
        auto* student = ctx->create<Student>();
        student->setCapstonePartner(p);
        studentId = student->id();
        auto* plan = ctx->create<PlacementPlan>();
        plan->setStudent(student);
        plan->setConfirmedPartner(p);
        plan->setPotentialPartners({p, other});
        planId = plan->id();
        QVERIFY(ctx->save());

        QCOMPARE(PartnerDirectory::deletePartnerActionTitle(*p), QStringLiteral("Delete North Clinic"));
        QCOMPARE(
            PartnerDirectory::deletePartnerMessage(*p),
            QStringLiteral("This also deletes its contacts. Its 3 project card(s) stay on the planning board "
                           "without a partner."));
        QCOMPARE(PartnerDirectory::deletePartnerMessage(*other),
                 QStringLiteral("This also deletes the organization's contacts."));
        other->setName(QString());
        QCOMPARE(PartnerDirectory::deletePartnerActionTitle(*other), QStringLiteral("Delete partner"));

        QVERIFY(PartnerDirectory::deleteAndSave(*ctx, p));
    }
    auto ctx = store.open();
    QVERIFY(ctx);
    QVERIFY(!ctx->find<Partner>(partnerId));
    for (const QUuid& id : contactIds)
        QVERIFY(!ctx->find<PartnerContact>(id));
    QCOMPARE(*ctx->fetchCount<PracticumPlacement>(), 3);
    for (const QUuid& id : cardIds) {
        QVERIFY(ctx->find<PracticumPlacement>(id));
        QVERIFY(!ctx->find<PracticumPlacement>(id)->partner());
    }
    const Student* student = ctx->find<Student>(studentId);
    QVERIFY(student);
    QVERIFY(!student->capstonePartner());
    const PlacementPlan* plan = ctx->find<PlacementPlan>(planId);
    QVERIFY(plan);
    QVERIFY(!plan->confirmedPartner());
    QCOMPARE(names(plan->potentialPartners()), QStringList{QString()});
}

void TestPartners::deletingAContact()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* p = ctx->create<Partner>(QStringLiteral("North Clinic"));
    PartnerContact* ada = addContact(*ctx, p, QStringLiteral("Ada"), PartnerContactType::finance);
    PartnerContact* unnamed = addContact(*ctx, p, QString(), PartnerContactType::other);
    QVERIFY(ctx->save());
    QCOMPARE(PartnerDirectory::deleteContactActionTitle(*ada), QStringLiteral("Delete Ada"));
    QCOMPARE(PartnerDirectory::deleteContactActionTitle(*unnamed), QStringLiteral("Delete contact"));
    QVERIFY(PartnerDirectory::deleteAndSave(*ctx, ada));
    QCOMPARE(contactNames(p->contacts()), QStringList{QString()});
    auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
    QCOMPARE(*reopened->fetchCount<PartnerContact>(), 1);
    QCOMPARE(*reopened->fetchCount<Partner>(), 1);
}

void TestPartners::failedDeletionBringsTheRecordBack()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* p = ctx->create<Partner>(QStringLiteral("North Clinic"));
    addContact(*ctx, p, QStringLiteral("Ada"), PartnerContactType::finance);
    PracticumPlacement* card = addCard(*ctx, p, QStringLiteral("Fall 2025"));
    QVERIFY(ctx->save());

    ctx->setSaveFailureForTesting(true);
    const auto deleted = PartnerDirectory::deleteAndSave(*ctx, p);
    QVERIFY(!deleted);
    QVERIFY(deleted.error().storeError());
    QCOMPARE(ctx->find<Partner>(p->id()), p);
    QCOMPARE(contactNames(p->contacts()), QStringList{"Ada"});
    QCOMPARE(card->partner(), p);
    QVERIFY(!ctx->hasChanges());
}

void TestPartners::facts()
{
    Partner p(QStringLiteral("North Clinic"));
    QVERIFY(PartnerCardContent::facts(p).isEmpty());
    p.setOrgType(QStringLiteral(" \t "));
    p.setLocation(QStringLiteral(" Quellby "));
    p.setFoundedYear(QStringLiteral("\n"));
    p.setPopulationServed(QStringLiteral("Older adults"));
    QCOMPARE(PartnerCardContent::facts(p), (QList<Fact>{{"Location", " Quellby ", "mappin.and.ellipse"},
                                                        {"Founded", "\n", "calendar"},
                                                        {"Serves", "Older adults", "heart.text.square"}}));
}

void TestPartners::contactsByTypeInPlainTextOrder()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* p = ctx->create<Partner>(QStringLiteral("North Clinic"));
    // Decomposed, "É" is an "E" with an accent after it: it sorts with the capitals.
    for (const char* name : {"adam", "Zoe", "Émile", "Zoe"})
        addContact(*ctx, p, QString::fromUtf8(name), PartnerContactType::finance);
    addContact(*ctx, p, QStringLiteral("Olu"), PartnerContactType::other);
    QCOMPARE(contactNames(contacts(*p, PartnerContactType::finance)),
             (QStringList{"Émile", "Zoe", "Zoe", "adam"}));
    QVERIFY(contacts(*p, PartnerContactType::principalInvestigator).isEmpty());
    QCOMPARE(contactNames(contacts(*p, PartnerContactType::other)), QStringList{"Olu"});
    QCOMPARE(keyContactTypes(),
             (QList<PartnerContactType>{PartnerContactType::principalInvestigator,
                                        PartnerContactType::finance, PartnerContactType::junior}));
}

void TestPartners::projectsLatestTermFirst()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* p = ctx->create<Partner>(QStringLiteral("North Clinic"));
    addCard(*ctx, p, QStringLiteral("Summer 2025"), QStringLiteral("s"));
    addCard(*ctx, p, QStringLiteral("someday"), QStringLiteral("zeta"));
    addCard(*ctx, p, QStringLiteral("Fall 2025"), QStringLiteral("beta"));
    addCard(*ctx, p, QStringLiteral("Spring 2026"), QStringLiteral("sp"));
    addCard(*ctx, p, QString(), QStringLiteral("Eta"));
    PracticumPlacement* alpha = addCard(*ctx, p, QStringLiteral("Fall 2025"), QStringLiteral("Alpha"));
    QStringList order;
    for (const PracticumPlacement* card : projects(*p))
        order << card->projectTitle();
    QCOMPARE(order, (QStringList{"sp", "Alpha", "beta", "s", "Eta", "zeta"}));

    alpha->setKind(PracticumKind::coop);
    QCOMPARE(projectSummary(*alpha), QStringLiteral("Co-op · Fall 2025 · No student yet"));
    auto* student = ctx->create<Student>();
    student->setFirstName(QStringLiteral("Grace"));
    student->setLastName(QStringLiteral("Okafor"));
    alpha->setStudent(student);
    alpha->setTerm(QString());
    QCOMPARE(projectSummary(*alpha), QStringLiteral("Co-op · Grace Okafor"));
    QCOMPARE(symbol(PracticumKind::coop), QStringLiteral("briefcase"));
}

void TestPartners::logoCacheKeyFollowsTheBytes()
{
    Partner p(QStringLiteral("North Clinic"));
    const QString id = uuidText(p.id());
    QCOMPARE(logoCacheKey(p), id + QStringLiteral("-logo-0"));
    p.setLogoData(QByteArray(1234, 'x'));
    QCOMPARE(logoCacheKey(p), id + QStringLiteral("-logo-1234"));
}

void TestPartners::websiteLinks_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<bool>("linked");
    QTest::newRow("https") << QStringLiteral("https://northclinic.org/about") << true;
    QTest::newRow("http upper-case scheme") << QStringLiteral("HTTP://northclinic.org") << true;
    QTest::newRow("bare domain") << QStringLiteral("northclinic.org") << false;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("custom scheme") << QStringLiteral("x-app://run") << false;
    QTest::newRow("spaces") << QStringLiteral("https://north clinic.org") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPartners::websiteLinks()
{
    QFETCH(QString, website);
    QFETCH(bool, linked);
    QCOMPARE(websiteURL(website).has_value(), linked);
}

void TestPartners::emailLinks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("link"); // empty: no link
    QTest::newRow("plain") << QStringLiteral("ada@northclinic.org")
                           << QStringLiteral("mailto:ada@northclinic.org");
    QTest::newRow("query stays in the address")
        << QStringLiteral("ada@north.org?attach=/etc/passwd&body=hi")
        << QStringLiteral("mailto:ada@north.org%3Fattach%3D%2Fetc%2Fpasswd%26body%3Dhi");
    QTest::newRow("second recipient") << QStringLiteral("ada@north.org,eve@evil.example") << QString();
    QTest::newRow("second recipient with semicolon")
        << QStringLiteral("ada@north.org;eve@x.example") << QString();
    QTest::newRow("no at sign") << QStringLiteral("ada") << QString();
    QTest::newRow("surrounding space") << QStringLiteral(" ada@north.org") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestPartners::emailLinks()
{
    QFETCH(QString, email);
    QFETCH(QString, link);
    const auto url = emailURL(email);
    QCOMPARE(url.has_value(), !link.isEmpty());
    if (url) {
        QCOMPARE(QString::fromLatin1(url->toEncoded()), link);
        QVERIFY(!url->hasQuery());
    }
}

void TestPartners::logoKeepsTransparencyAt512()
{
    QTemporaryDir dir;
    QImage picture(1024, 768, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(256, 192, 512, 384), Qt::blue);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(picture.save(path));

    const auto logo = PartnerEditing::loadLogo(QUrl::fromLocalFile(path));
    QVERIFY(logo);
    QVERIFY(logo->startsWith("\x89PNG"));
    const QImage stored = QImage::fromData(*logo);
    QCOMPARE(stored.size(), QSize(512, 384));
    QVERIFY(stored.hasAlphaChannel());
    QCOMPARE(stored.pixelColor(5, 5).alpha(), 0);
    QCOMPARE(stored.pixelColor(256, 192), QColor(Qt::blue));

    const auto remote = PartnerEditing::loadLogo(QUrl(QStringLiteral("https://example.org/logo.png")));
    QVERIFY(!remote);
    QCOMPARE(remote.error(), StudentPhoto::PhotoError(StudentPhoto::PhotoError::unreadable));
}

// A logo whose stored bytes cannot be read is not taken for "no logo": saving the partner keeps
// it, unless a new one was chosen.
void TestPartners::unreadableLogoSurvivesAnEdit()
{
    TempStore store;
    QUuid id;
    {
        auto ctx = store.open();
        auto* partner = ctx->create<Partner>(QStringLiteral("Clinic"));
        partner->setLogoData(QByteArray("logo"));
        id = partner->id();
        QVERIFY(ctx->save());
    }
    auto ctx = store.open();
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(store.path().toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "ALTER TABLE Partner_logoData RENAME TO hidden", nullptr, nullptr, nullptr),
             SQLITE_OK);
    PartnerDraft fields = PartnerDraft::of(ctx->find<Partner>(id));
    QVERIFY(fields.logoUnreadable);
    QVERIFY(!fields.logoReadError.isEmpty());
    fields.sector = QStringLiteral("Research");
    QVERIFY(PartnerEditing::savePartner(*ctx, id, fields));
    QCOMPARE(sqlite3_exec(db, "ALTER TABLE hidden RENAME TO Partner_logoData", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    QCOMPARE(ctx->find<Partner>(id)->logoData(), std::optional(QByteArray("logo")));
    QCOMPARE(ctx->find<Partner>(id)->sector(), QStringLiteral("Research"));
}

// Every field of the draft reaches the partner, the store and the draft made from it again. The
// draft names every field: one added to PartnerDraft does not compile here until it has a value,
// and one that writeTo() or of() leaves out fails the comparison.
void TestPartners::draftCarriesEveryFieldThroughTheStore()
{
    const PartnerDraft fields{
        .name = QStringLiteral("North Clinic"),
        .sector = QStringLiteral("Health"),
        .website = QStringLiteral("https://north.example.org"),
        .notes = QStringLiteral("Notes"),
        .orgDescription = QStringLiteral("What it does"),
        .orgType = QStringLiteral("Hospital"),
        .location = QStringLiteral("Tovanne"),
        .foundedYear = QStringLiteral("1990"),
        .staffSize = QStringLiteral("~40"),
        .annualBudget = QStringLiteral("$2M"),
        .populationServed = QStringLiteral("Everyone"),
        .contactPersonName = QStringLiteral("Pat"),
        .contactPersonEmail = QStringLiteral("pat@example.org"),
        .logoData = QByteArray("\x89PNG logo"),
        .logoUnreadable = false,
        .logoReadError = {},
    };
    TempStore store;
    QUuid id;
    {
        auto ctx = store.open();
        QVERIFY(ctx);
        auto partner = std::make_unique<Partner>(QString());
        fields.writeTo(*partner);
        id = ctx->insert(std::move(partner))->id();
        QVERIFY(ctx->save());
    }
    auto ctx = store.open();
    QVERIFY(ctx);
    QCOMPARE(PartnerDraft::of(ctx->find<Partner>(id)), fields);
}

void TestPartners::partnerSaveWritesAsTypedAndUndoesOnFailure()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    PartnerDraft fields;
    fields.name = QStringLiteral("  North Clinic ");
    fields.foundedYear = QStringLiteral("~1990");
    fields.contactPersonEmail = QStringLiteral("not an address");
    fields.logoData = QByteArray("\x89PNG logo bytes");
    const auto added = PartnerEditing::savePartner(*ctx, std::nullopt, fields);
    QVERIFY(added);
    const QUuid id = (*added)->id();
    {
        auto reopened = store.open(ModelContext::LockMode::unlockedForTesting);
        const Partner* stored = reopened->find<Partner>(id);
        QVERIFY(stored);
        QCOMPARE(PartnerDraft::of(stored), fields);
    }

    // A failed save of an existing partner puts all fourteen values back.
    Partner* partner = *added;
    ctx->setSaveFailureForTesting(true);
    PartnerDraft changed = fields;
    changed.name = QStringLiteral("Renamed");
    changed.sector = QStringLiteral("Research");
    changed.logoData.reset();
    QVERIFY(!PartnerEditing::savePartner(*ctx, id, changed));
    QCOMPARE(PartnerDraft::of(partner), fields);

    // A failed save of a new partner leaves none behind.
    QVERIFY(!PartnerEditing::savePartner(*ctx, std::nullopt, changed));
    QCOMPARE(*ctx->fetchCount<Partner>(), 1);

    ctx->setSaveFailureForTesting(false);
    ctx->remove(partner);
    QVERIFY(ctx->save());
    const auto gone = PartnerEditing::savePartner(*ctx, id, changed);
    QVERIFY(!gone);
    QCOMPARE(gone.error().text(), QStringLiteral("This partner is no longer available."));
}

void TestPartners::contactSaveJoinsThePartnerAndUndoesOnFailure()
{
    TempStore store;
    auto ctx = store.open();
    QVERIFY(ctx);
    auto* p = ctx->create<Partner>(QStringLiteral("North Clinic"));
    QVERIFY(ctx->save());

    PartnerContactDraft fields = PartnerContactDraft::of(nullptr, PartnerContactType::finance);
    fields.name = QStringLiteral(" Ada ");
    fields.email = QStringLiteral("no at sign");
    const auto added = PartnerEditing::saveContact(*ctx, p->id(), std::nullopt, fields);
    QVERIFY(added);
    PartnerContact* ada = *added;
    QCOMPARE(ada->partner(), p);
    QCOMPARE(ada->contactType(), PartnerContactType::finance);
    QCOMPARE(ada->name(), QStringLiteral(" Ada "));
    QCOMPARE(ada->email(), QStringLiteral("no at sign"));

    ctx->setSaveFailureForTesting(true);
    PartnerContactDraft changed = PartnerContactDraft::of(ada, PartnerContactType::junior);
    changed.role = QStringLiteral("Lead");
    QVERIFY(!PartnerEditing::saveContact(*ctx, p->id(), ada->id(), changed));
    QCOMPARE(ada->contactType(), PartnerContactType::finance);
    QVERIFY(ada->role().isEmpty());
    QVERIFY(!PartnerEditing::saveContact(*ctx, p->id(), std::nullopt, changed));
    QCOMPARE(contactNames(p->contacts()), QStringList{" Ada "});
    QCOMPARE(*ctx->fetchCount<PartnerContact>(), 1);
}

QTEST_GUILESS_MAIN(TestPartners)
#include "tst_partners.moc"
