#include "partners/views/PartnerCard.h"
#include "partners/views/PartnerContactEditorView.h"
#include "partners/views/PartnerEditorView.h"
#include "partners/views/PartnerLogo.h"
#include "partners/views/PartnerLogoWell.h"
#include "partners/views/PartnersView.h"

#include "TabWalk.h"
#include "TempStore.h"
#include "model/ModelContext.h"
#include "model/Records.h"
#include "ui/ConfirmationBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/LinkButton.h"
#include "ui/SearchField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

const QString unreadableText =
    QStringLiteral("That file couldn't be read as an image. Use a JPEG, PNG, or HEIC photo.");

struct Screen {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();
    std::unique_ptr<PartnersView> view;
    QList<QUrl> opened;

    Partner* partner(const QString& name) { return ctx->create<Partner>(name); }
    PartnerContact* contact(Partner* p, const QString& name, PartnerContactType type)
    {
        auto* c = ctx->create<PartnerContact>(name, type);
        c->setPartner(p);
        return c;
    }
    PartnersView& open()
    {
        ViewEnvironment env;
        env.context = ctx.get();
        view = std::make_unique<PartnersView>(env);
        view->setUrlOpener([this](const QUrl& url) { opened.append(url); });
        view->resize(1100, 800);
        view->show();
        settle();
        return *view;
    }
    void settle() { QCoreApplication::processEvents(); }
    QStringList shownNames() const
    {
        QStringList out;
        for (const PartnerCard* c : view->cards())
            out << c->nameLabel()->text();
        return out;
    }
    void search(const QString& text)
    {
        QLineEdit* edit = view->searchField()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
};

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QAbstractButton* buttonTitled(AlertBox* box, const QString& text)
{
    const auto buttons = box->buttons();
    for (QAbstractButton* b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QString writeTransparentLogo(const QTemporaryDir& dir)
{
    QImage picture(900, 300, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(300, 100, 300, 100), Qt::darkGreen);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    picture.save(path);
    return path;
}

} // namespace

class TestPartnersView : public QObject {
    Q_OBJECT

private slots:
    void emptyStateAndSearch();
    void cardShowsProfileContactsAndProjects();
    void cardActionsOpenTheEditors();
    void aLongEmailIsShortenedAndWholeOnHover();
    void partnerDeletionAfterConfirmation();
    void failedDeletionIsUndoneAndReported();
    void contactDeletion();
    void partnerEditorAddsAsTypedWithLogo();
    void partnerEditorCancelAndFailedSave();
    void logoWellRefusalsAndDrops();
    void contactEditorTypeSaveAndFailure();
    void everyControlIsReachableByKeyboard();
    void onlyNearCardsAreBuiltAndAChangeRebuildsItsCardOnly();
};

void TestPartnersView::emptyStateAndSearch()
{
    Screen s;
    PartnersView& view = s.open();
    QVERIFY(view.shownEmptyState());
    QCOMPARE(view.shownEmptyState()->title(), QStringLiteral("No partners yet"));
    QCOMPARE(view.searchField()->prompt(), QStringLiteral("Search partners, contacts, and projects"));
    view.shownEmptyState()->actions().first()->click();
    QVERIFY(view.partnerEditor());
    QCOMPARE(view.partnerEditor()->windowTitle(), QStringLiteral("New partner"));
    view.partnerEditor()->reject();

    Partner* north = s.partner(QStringLiteral("North Clinic"));
    s.partner(QStringLiteral("Partner 10"));
    s.partner(QStringLiteral("Partner 2"));
    s.contact(north, QStringLiteral("Ada"), PartnerContactType::finance);
    s.settle();
    QVERIFY(!view.shownEmptyState());
    QCOMPARE(s.shownNames(), (QStringList{"North Clinic", "Partner 2", "Partner 10"}));

    s.search(QStringLiteral("  finance "));
    QCOMPARE(s.shownNames(), QStringList{"North Clinic"});
    s.search(QStringLiteral("nothing like this"));
    QVERIFY(view.shownEmptyState());
    QCOMPARE(
        view.shownEmptyState()->description(),
        QStringLiteral("Add community organizations that host capstone, co-op, or practicum placements."));
    view.searchField()->clearButton()->click();
    s.settle();
    QCOMPARE(s.shownNames().size(), 3);
}

void TestPartnersView::cardShowsProfileContactsAndProjects()
{
    Screen s;
    Partner* p = s.partner(QString());
    p->setWebsite(QStringLiteral("northclinic.org"));
    p->setLocation(QStringLiteral("Quellby"));
    p->setStaffSize(QStringLiteral(" \t"));
    Partner* linked = s.partner(QStringLiteral("Linked"));
    linked->setWebsite(QStringLiteral("https://linked.example/about"));
    linked->setLogoData(QByteArray("not an image"));
    s.contact(p, QStringLiteral("adam"), PartnerContactType::finance);
    s.contact(p, QStringLiteral("Zoe"), PartnerContactType::finance);
    s.contact(p, QString(), PartnerContactType::other);
    auto* card = s.ctx->create<PracticumPlacement>(PracticumKind::capstone, QStringLiteral("Fall 2025"));
    card->setProjectTitle(QStringLiteral("Readmissions"));
    card->setPartner(p);
    PartnersView& view = s.open();

    PartnerCard* untitled = view.card(p->id());
    QCOMPARE(untitled->nameLabel()->text(), QStringLiteral("Untitled partner"));
    QVERIFY(untitled->websiteLabel()); // no scheme: plain text, not a link
    QVERIFY(!untitled->websiteLink());
    QCOMPARE(untitled->factLabels(), QStringList{"Location"});
    QCOMPARE(untitled->contactsHeader()->text(), QStringLiteral("Contacts (3)"));
    QCOMPARE(untitled->contactRows(),
             (QStringList{"PI / project lead: Not recorded", "Finance: Zoe", "Finance: adam",
                          "Junior / day-to-day: Not recorded", "Other: Unnamed contact"}));
    QCOMPARE(untitled->projectsHeader()->text(), QStringLiteral("Projects (1)"));
    QCOMPARE(untitled->projectTitles(), QStringList{"Readmissions"});
    QVERIFY(untitled->logo()->showsPlaceholder());
    QVERIFY(!untitled->logo()->logoData());

    // Data that does not decode shows the placeholder too, on the fill for a present logo.
    PartnerCard* other = view.card(linked->id());
    QVERIFY(other->logo()->showsPlaceholder());
    QVERIFY(other->logo()->logoData());
    QCOMPARE(other->logo()->cornerRadius(), 11.2);
    QCOMPARE(other->logo()->imageInset(), 4.48);
    QCOMPARE(other->projectsHeader()->text(), QStringLiteral("Projects (0)"));
    QVERIFY(!other->websiteLabel());
    QTest::keyClick(other->websiteLink(), Qt::Key_Return); // a link opens with Return as with a click
    QCOMPARE(s.opened, QList<QUrl>{QUrl(QStringLiteral("https://linked.example/about"))});
}

void TestPartnersView::cardActionsOpenTheEditors()
{
    Screen s;
    Partner* p = s.partner(QStringLiteral("North Clinic"));
    PartnerContact* ada = s.contact(p, QStringLiteral("Ada"), PartnerContactType::junior);
    ada->setEmail(QStringLiteral("ada@north.org"));
    PartnersView& view = s.open();
    PartnerCard* card = view.card(p->id());

    card->addButtonFor(PartnerContactType::finance)->click();
    PartnerContactEditorView* editor = view.contactEditor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("New contact"));
    QCOMPARE(editor->typePicker()->currentText(), QStringLiteral("Finance"));
    QCOMPARE(editor->partnerLabel()->text(), QStringLiteral("North Clinic"));
    editor->reject();

    card->addContactButton()->click();
    QCOMPARE(view.contactEditor()->typePicker()->currentText(), QStringLiteral("Other"));
    view.contactEditor()->reject();
    card->actionsMenu()->actions().at(1)->trigger(); // "Add contact…"
    QCOMPARE(view.contactEditor()->typePicker()->currentText(), QStringLiteral("Other"));
    view.contactEditor()->reject();

    // Editing the same contact twice opens the sheet both times, at the contact's own type.
    for (int i = 0; i < 2; ++i) {
        card->editButtonFor(ada->id())->click();
        QVERIFY(view.contactEditor());
        QCOMPARE(view.contactEditor()->windowTitle(), QStringLiteral("Edit contact"));
        QCOMPARE(view.contactEditor()->typePicker()->currentText(), QStringLiteral("Junior / day-to-day"));
        view.contactEditor()->reject();
        s.settle();
    }

    card->editButton()->click();
    QCOMPARE(view.partnerEditor()->windowTitle(), QStringLiteral("Edit partner"));
    view.partnerEditor()->reject();
    QStringList menu;
    for (const QAction* a : card->actionsMenu()->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"Edit partner…", "Add contact…", QString(), "Delete partner…"}));
    QCOMPARE(card->actionsButton()->accessibleName(), QStringLiteral("Partner actions"));

    LinkButton* email = card->emailLinkFor(ada->id());
    QVERIFY(email);
    email->click();
    QCOMPARE(s.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:ada@north.org"))});
}

// In the window at its default size, an address longer than the card is wide ends in an
// ellipsis within the card, whole in its tooltip; a short one shows whole. Both still open mail.
void TestPartnersView::aLongEmailIsShortenedAndWholeOnHover()
{
    Screen s;
    Partner* p = s.partner(QStringLiteral("North Clinic"));
    PartnerContact* longer = s.contact(p, QStringLiteral("Ada"), PartnerContactType::principalInvestigator);
    const QString address = QString(68, u'a') + QStringLiteral("@example.org");
    QCOMPARE(address.size(), 80);
    longer->setEmail(address);
    longer->setPhone(QStringLiteral("555 0100"));
    PartnerContact* shorter = s.contact(p, QStringLiteral("Bo"), PartnerContactType::finance);
    shorter->setEmail(QStringLiteral("bo@north.org"));
    PartnersView& view = s.open();
    view.resize(827, 560); // its part of the window at 1042 × 619
    s.settle();
    PartnerCard* card = view.card(p->id());
    QVERIFY(card);

    LinkButton* link = card->emailLinkFor(longer->id());
    QVERIFY(link);
    // The row's buttons after it stay in sight.
    for (const QWidget* w :
         {static_cast<QWidget*>(link), static_cast<QWidget*>(card->deleteButtonFor(longer->id()))}) {
        const QRect shown(w->mapTo(&view, QPoint()), w->size());
        QVERIFY2(view.rect().contains(shown),
                 qPrintable(QStringLiteral("%1 reaches x %2, the screen ends at %3")
                                .arg(w->objectName())
                                .arg(shown.right())
                                .arg(view.width() - 1)));
    }
    QVERIFY(link->shownText().endsWith(QChar(0x2026)));
    QVERIFY(address.startsWith(link->shownText().chopped(1)));
    QCOMPARE(link->toolTip(), address);
    link->click();
    QCOMPARE(s.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:") + address)});

    LinkButton* whole = card->emailLinkFor(shorter->id());
    QCOMPARE(whole->shownText(), QStringLiteral("bo@north.org"));
    QCOMPARE(whole->toolTip(), QStringLiteral("bo@north.org"));
}

void TestPartnersView::partnerDeletionAfterConfirmation()
{
    Screen s;
    Partner* p = s.partner(QStringLiteral("North Clinic"));
    s.contact(p, QStringLiteral("Ada"), PartnerContactType::finance);
    for (const char* term : {"Fall 2025", "Spring 2026", "Summer 2026"}) {
        auto* card = s.ctx->create<PracticumPlacement>(PracticumKind::capstone, QString::fromLatin1(term));
        card->setPartner(p);
    }
    QVERIFY(s.ctx->save());
    const QUuid id = p->id();
    PartnersView& view = s.open();

    view.card(id)->actionsMenu()->actions().last()->trigger();
    AlertBox* box = view.deleteConfirmation();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Delete partner?"));
    QVERIFY(box->informativeText().contains(QStringLiteral("Its 3 project card(s) stay")));
    box->button(QMessageBox::Cancel)->click();
    s.settle();
    QVERIFY(s.ctx->find<Partner>(id));

    view.card(id)->actionsMenu()->actions().last()->trigger();
    QVERIFY(buttonTitled(view.deleteConfirmation(), QStringLiteral("Delete North Clinic")));
    confirmationAction(view.deleteConfirmation())->click();
    s.settle();
    QVERIFY(!s.ctx->find<Partner>(id));
    QCOMPARE(*s.ctx->fetchCount<PartnerContact>(), 0);
    QCOMPARE(*s.ctx->fetchCount<PracticumPlacement>(), 3);
    QVERIFY(!s.ctx->hasChanges());
    QVERIFY(view.shownEmptyState());
}

void TestPartnersView::failedDeletionIsUndoneAndReported()
{
    Screen s;
    Partner* p = s.partner(QStringLiteral("North Clinic"));
    s.contact(p, QStringLiteral("Ada"), PartnerContactType::finance);
    QVERIFY(s.ctx->save());
    PartnersView& view = s.open();
    s.ctx->setSaveFailureForTesting(true);
    view.requestPartnerDeletion(p->id());
    confirmationAction(view.deleteConfirmation())->click();
    s.settle();
    QVERIFY(view.errorAlert());
    QCOMPARE(view.errorAlert()->windowTitle(), QStringLiteral("Couldn't save that change"));
    QVERIFY(!view.errorAlert()->informativeText().isEmpty());
    QCOMPARE(s.shownNames(), QStringList{"North Clinic"});
    QCOMPARE(view.card(p->id())->contactsHeader()->text(), QStringLiteral("Contacts (1)"));
}

void TestPartnersView::contactDeletion()
{
    Screen s;
    Partner* p = s.partner(QStringLiteral("North Clinic"));
    PartnerContact* unnamed = s.contact(p, QString(), PartnerContactType::finance);
    QVERIFY(s.ctx->save());
    PartnersView& view = s.open();
    QToolButton* trash = view.card(p->id())->deleteButtonFor(unnamed->id());
    QCOMPARE(trash->accessibleName(), QStringLiteral("Delete contact"));
    trash->click();
    AlertBox* box = view.deleteConfirmation();
    QCOMPARE(box->windowTitle(), QStringLiteral("Delete contact?"));
    QCOMPARE(box->informativeText(),
             QStringLiteral("This permanently removes the contact from the partner organization."));
    QVERIFY(buttonTitled(box, QStringLiteral("Delete contact")));
    confirmationAction(box)->click();
    s.settle();
    QCOMPARE(view.card(p->id())->contactRows(),
             (QStringList{"PI / project lead: Not recorded", "Finance: Not recorded",
                          "Junior / day-to-day: Not recorded"}));
}

void TestPartnersView::partnerEditorAddsAsTypedWithLogo()
{
    Screen s;
    PartnersView& view = s.open();
    QTemporaryDir dir;
    view.addButton()->click();
    PartnerEditorView* editor = view.partnerEditor();
    QVERIFY(editor);
    QCOMPARE(editor->saveButton()->text(), QStringLiteral("Add"));
    QVERIFY(!editor->saveButton()->isEnabled());
    typeInto(editor->textField(QStringLiteral("Name")), QStringLiteral(" \t "));
    QVERIFY(!editor->saveButton()->isEnabled());
    typeInto(editor->textField(QStringLiteral("Name")), QStringLiteral("  South Lab "));
    typeInto(editor->textField(QStringLiteral("Year founded")), QStringLiteral("~1990"));
    typeInto(editor->textField(QStringLiteral("Contact email")), QStringLiteral("not checked"));
    PartnerLogoWell* well = editor->logoWell();
    QCOMPARE(well->previewCacheKey(), QStringLiteral("draft-logo-0"));
    QCOMPARE(well->chooseButton()->text(), QStringLiteral("Add Logo…"));
    well->loadLogo(QUrl::fromLocalFile(writeTransparentLogo(dir)));
    QVERIFY(well->logoError().isEmpty());
    QCOMPARE(well->chooseButton()->text(), QStringLiteral("Replace Logo…"));
    QCOMPARE(well->previewCacheKey(), QStringLiteral("draft-logo-%1").arg(well->logoData()->size()));
    QVERIFY(!well->preview()->showsPlaceholder());
    QTest::keyClick(editor->textField(QStringLiteral("Name")), Qt::Key_Return);
    s.settle();
    QVERIFY(!view.partnerEditor());

    const QList<Partner*> all = s.ctx->fetchOrEmpty<Partner>();
    QCOMPARE(all.size(), 1);
    const Partner* stored = all.first();
    QCOMPARE(stored->name(), QStringLiteral("  South Lab "));
    QCOMPARE(stored->foundedYear(), QStringLiteral("~1990"));
    QCOMPARE(stored->contactPersonEmail(), QStringLiteral("not checked"));
    const QImage logo = QImage::fromData(*stored->logoData());
    QCOMPARE(logo.size(), QSize(512, 171));
    QCOMPARE(logo.pixelColor(2, 2).alpha(), 0);
    QVERIFY(!view.card(stored->id())->logo()->showsPlaceholder());
}

void TestPartnersView::partnerEditorCancelAndFailedSave()
{
    Screen s;
    QTemporaryDir dir;
    Partner* p = s.partner(QStringLiteral("North Clinic"));
    p->setLogoData(*PartnerEditing::loadLogo(QUrl::fromLocalFile(writeTransparentLogo(dir))));
    QVERIFY(s.ctx->save());
    const QByteArray storedLogo = *p->logoData();
    PartnersView& view = s.open();

    // Remove Logo then Cancel: the stored logo stays.
    view.editPartner(p->id());
    PartnerEditorView* editor = view.partnerEditor();
    QCOMPARE(editor->saveButton()->text(), QStringLiteral("Save"));
    editor->logoWell()->removeButton()->click();
    QVERIFY(editor->logoWell()->preview()->showsPlaceholder());
    QVERIFY(editor->logoWell()->removeButton()->isHidden());
    QTest::keyClick(editor, Qt::Key_Escape);
    s.settle();
    QCOMPARE(p->logoData(), std::optional<QByteArray>(storedLogo));

    // A failed save puts every value back and keeps the sheet open with the error.
    s.ctx->setSaveFailureForTesting(true);
    view.editPartner(p->id());
    editor = view.partnerEditor();
    typeInto(editor->textField(QStringLiteral("Name")), QStringLiteral("Renamed"));
    typeInto(editor->textField(QStringLiteral("Sector")), QStringLiteral("Research"));
    editor->logoWell()->removeLogo();
    editor->saveButton()->click();
    s.settle();
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->errorText().isEmpty());
    QCOMPARE(p->name(), QStringLiteral("North Clinic"));
    QVERIFY(p->sector().isEmpty());
    QCOMPARE(p->logoData(), std::optional<QByteArray>(storedLogo));
    QCOMPARE(editor->textField(QStringLiteral("Name"))->text(), QStringLiteral("Renamed"));
    editor->reject();

    view.addPartner();
    editor = view.partnerEditor();
    typeInto(editor->textField(QStringLiteral("Name")), QStringLiteral("Fresh"));
    editor->saveButton()->click();
    s.settle();
    QCOMPARE(*s.ctx->fetchCount<Partner>(), 1);
    s.ctx->setSaveFailureForTesting(false);
    editor->saveButton()->click();
    s.settle();
    QCOMPARE(*s.ctx->fetchCount<Partner>(), 2);
}

void TestPartnersView::logoWellRefusalsAndDrops()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QString logo = writeTransparentLogo(dir);

    PartnerLogoWell well;
    QSignalSpy changed(&well, &PartnerLogoWell::logoDataChanged);
    well.loadLogo(QUrl::fromLocalFile(text));
    QCOMPARE(well.logoError(), unreadableText);
    QVERIFY(!well.logoData());

    // A drop takes the first file only and clears the earlier refusal.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(logo), QUrl::fromLocalFile(text)});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    static_cast<QObject&>(well).event(&drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(well.logoData());
    QVERIFY(well.logoError().isEmpty());
    QCOMPARE(changed.count(), 1);

    // A later refusal keeps the logo; Remove Logo keeps the message.
    well.loadLogo(QUrl::fromLocalFile(text));
    QVERIFY(well.logoData());
    well.removeLogo();
    QCOMPARE(well.logoError(), unreadableText);
}

void TestPartnersView::contactEditorTypeSaveAndFailure()
{
    Screen s;
    Partner* p = s.partner(QString());
    PartnerContact* ada = s.contact(p, QStringLiteral("Ada"), PartnerContactType::finance);
    QVERIFY(s.ctx->save());
    PartnersView& view = s.open();

    view.addContact(p->id(), PartnerContactType::finance);
    PartnerContactEditorView* editor = view.contactEditor();
    QCOMPARE(editor->partnerLabel()->text(), QStringLiteral("Partner"));
    QCOMPARE(editor->saveButton()->text(), QStringLiteral("Add"));
    typeInto(editor->textField(QStringLiteral("Name")), QStringLiteral("  "));
    QVERIFY(!editor->saveButton()->isEnabled());
    typeInto(editor->textField(QStringLiteral("Name")), QStringLiteral(" Bo "));
    typeInto(editor->textField(QStringLiteral("Email")), QStringLiteral("no at sign"));
    QTest::keyClick(editor->textField(QStringLiteral("Name")), Qt::Key_Return);
    s.settle();
    QVERIFY(!view.contactEditor());
    const auto bo =
        s.ctx->fetchOrEmpty<PartnerContact>([](const PartnerContact* c) { return c->name() == " Bo "; });
    QCOMPARE(bo.size(), 1);
    QCOMPARE(bo.first()->contactType(), PartnerContactType::finance);
    QCOMPARE(bo.first()->partner(), p);
    QCOMPARE(bo.first()->email(), QStringLiteral("no at sign"));

    // Changing the type and cancelling leaves the stored type.
    view.editContact(ada->id());
    editor = view.contactEditor();
    editor->typePicker()->setCurrentIndex(0);
    emit editor->typePicker()->activated(0);
    editor->reject();
    s.settle();
    QCOMPARE(ada->contactType(), PartnerContactType::finance);

    // A failed save restores the contact and keeps the sheet open.
    s.ctx->setSaveFailureForTesting(true);
    view.editContact(ada->id());
    editor = view.contactEditor();
    editor->typePicker()->setCurrentIndex(0);
    emit editor->typePicker()->activated(0);
    typeInto(editor->textField(QStringLiteral("Position")), QStringLiteral("Lead"));
    editor->saveButton()->click();
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->errorText().isEmpty());
    QCOMPARE(ada->contactType(), PartnerContactType::finance);
    QVERIFY(ada->role().isEmpty());
    editor->reject();
    view.addContact(p->id(), PartnerContactType::other);
    editor = view.contactEditor();
    typeInto(editor->textField(QStringLiteral("Name")), QStringLiteral("Cy"));
    editor->saveButton()->click();
    QCOMPARE(*s.ctx->fetchCount<PartnerContact>(), 2);
    editor->reject();
}

void TestPartnersView::everyControlIsReachableByKeyboard()
{
    Screen s;
    Partner* p = s.partner(QStringLiteral("North Clinic"));
    p->setWebsite(QStringLiteral("https://north.example"));
    PartnerContact* ada = s.contact(p, QStringLiteral("Ada"), PartnerContactType::finance);
    ada->setEmail(QStringLiteral("ada@north.example"));
    PartnersView& view = s.open();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    PartnerCard* card = view.card(p->id());
    const QList<QWidget*> wanted{view.addButton(),
                                 view.searchField()->lineEdit(),
                                 card->websiteLink(),
                                 card->editButton(),
                                 card->actionsButton(),
                                 card->addContactButton(),
                                 card->addButtonFor(PartnerContactType::principalInvestigator),
                                 card->emailLinkFor(ada->id()),
                                 card->editButtonFor(ada->id()),
                                 card->deleteButtonFor(ada->id()),
                                 card->addButtonFor(PartnerContactType::junior)};
    view.addButton()->setFocus();
    const QList<QWidget*> reached = TabWalk::reached(wanted, 40);
    for (QWidget* w : wanted)
        QVERIFY2(reached.contains(w), qPrintable(w->objectName() + u' ' + w->accessibleName()));
    // A link is one Tab stop.
    card->websiteLink()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card->websiteLink(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card->editButton());
}

void TestPartnersView::onlyNearCardsAreBuiltAndAChangeRebuildsItsCardOnly()
{
    Screen s;
    QList<Partner*> partners;
    for (int i = 0; i < 300; ++i)
        partners << s.partner(QStringLiteral("Partner %1").arg(i, 3, 10, QLatin1Char('0')));
    s.contact(partners[1], QStringLiteral("Ada"), PartnerContactType::finance);
    QVERIFY(s.ctx->save());
    PartnersView& view = s.open();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    s.settle();
    const QList<PartnerCard*> built = view.cards();
    QVERIFY(!built.isEmpty());
    QVERIFY(built.size() < 40);
    QCOMPARE(built.first()->partnerId(), partners[0]->id());

    // A card far down is built when asked for.
    PartnerCard* far = view.card(partners[290]->id());
    QVERIFY(far);
    QCOMPARE(far->nameLabel()->text(), QStringLiteral("Partner 290"));

    // Editing one partner's contact and another partner's name rebuilds those two cards only.
    QPointer<PartnerCard> first = view.card(partners[0]->id());
    QPointer<PartnerCard> second = view.card(partners[1]->id());
    QPointer<PartnerCard> third = view.card(partners[2]->id());
    partners[1]->contacts().first()->setName(QStringLiteral("Ada Lovelace"));
    partners[2]->setName(QStringLiteral("Partner 002 renamed"));
    QVERIFY(s.ctx->save());
    s.settle();
    s.settle();
    QCOMPARE(view.card(partners[0]->id()), first.data());
    QVERIFY(!second || view.card(partners[1]->id()) != second.data());
    QVERIFY(view.card(partners[1]->id())->contactRows().contains(QStringLiteral("Finance: Ada Lovelace")));
    QCOMPARE(view.card(partners[2]->id())->nameLabel()->text(), QStringLiteral("Partner 002 renamed"));
    QVERIFY(!third || view.card(partners[2]->id()) != third.data());

    // A store change elsewhere leaves every card alone.
    const QList<PartnerCard*> before = view.cards();
    s.ctx->create<Student>()->setFirstName(QStringLiteral("Noor"));
    QVERIFY(s.ctx->save());
    s.settle();
    QCOMPARE(view.cards(), before);
}

QTEST_MAIN(TestPartnersView)
#include "tst_partnersview.moc"
