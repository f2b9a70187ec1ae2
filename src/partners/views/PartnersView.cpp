/*
 * Shows the Partners screen: a toolbar, a search field, an empty state and a lazily built list of
 * PartnerCard widgets. refresh() runs on every model change and every search change. It filters
 * the partners and computes a revision signature for each one, covering the partner, its contacts,
 * its placements and their students. It then rebuilds only the cards whose signature changed, sets
 * the list order and returns focus to the matching control on the rebuilt card. Card signals open
 * the partner or contact editor sheets, or a confirmation box whose action deletes through
 * PartnerDirectory::deleteAndSave. A failed delete shows a window-modal alert. m_shown holds the
 * signatures from the last refresh.
 */
#include "partners/views/PartnersView.h"

#include "model/ModelContext.h"
#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "partners/PartnerDirectory.h"
#include "partners/views/PartnerCard.h"
#include "ui/AlertBox.h"
#include "ui/ConfirmationBox.h"
#include "ui/ContentUnavailableView.h"
#include "ui/LazyCardList.h"
#include "ui/OpenExternally.h"
#include "ui/PageColumn.h"
#include "ui/PageWithList.h"
#include "ui/ScreenToolbar.h"
#include "ui/SearchField.h"
#include "ui/SectionScreen.h"
#include "ui/SheetPresenter.h"
#include "ui/TabOrder.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One value is used for the page column, the gap between cards and PageWithList.
constexpr int columnSpacing = 16;
// A partner card's height before any was measured (a profile, three contact rows, a project).
constexpr int estimatedCardHeight = 560;

// The object names from a card down to a control inside it, so the same control can be found on
// the card that replaces it.
QStringList pathWithin(QWidget* card, QWidget* control)
{
    // Unnamed widgets are skipped. For example, a card containing "contacts", then an unnamed
    // frame, then "edit" gives ["contacts", "edit"]. A control that is the card itself gives an
    // empty path.
    QStringList path;
    for (QWidget* w = control; w && w != card; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            path.prepend(w->objectName());
    }
    return path;
}

QWidget* findPath(QWidget* card, const QStringList& path)
{
    QWidget* at = card;
    // Each name is looked up among all descendants of the previous match. Any missing name returns
    // null.
    for (const QString& name : path) {
        at = at->findChild<QWidget*>(name);
        if (!at)
            return nullptr;
    }
    // An empty path ends on the card itself and returns null, so the caller falls back to the edit
    // button.
    return at == card ? nullptr : at;
}

} // namespace

PartnersView::PartnersView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
    , m_openUrl([this](const QUrl& url) { openExternally(url, this); })
{
    ScreenToolbar* toolbar = SectionScreen::addToolbar(this, QStringLiteral("Partners"));
    m_add = toolbar->addAction(QStringLiteral("Add Partner"), QStringLiteral("plus"));
    connect(m_add, &QToolButton::clicked, this, &PartnersView::addPartner);

    const SectionScreen::Page screen =
        SectionScreen::addPage(this, QStringLiteral("Community partners"),
                               QStringLiteral("Organizations, their contacts, and the projects they host for "
                                              "capstone, co-op, and practicum placements."),
                               columnSpacing);
    // Keeping the scroll bar always visible means the column width does not change when the list
    // grows past the view.
    screen.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const PageColumn& page = screen.page;

    m_search = new SearchField(QStringLiteral("Search partners, contacts, and projects"),
                               std::chrono::milliseconds(150), page.column);
    // The query is stored before refresh(), which reads it through filteredPartners().
    connect(m_search, &SearchField::textChanged, this, [this](const QString& text) {
        m_query = text;
        refresh();
    });
    page.layout->addWidget(m_search);

    m_empty =
        new ContentUnavailableView(QStringLiteral("No partners yet"), QStringLiteral("building.2"),
                                   QStringLiteral("Add community organizations that host capstone, co-op, or "
                                                  "practicum placements."),
                                   page.column);
    connect(m_empty->addAction(QStringLiteral("Add Partner"), QStringLiteral("plus")), &QPushButton::clicked,
            this, &PartnersView::addPartner);
    m_empty->setMinimumHeight(320);
    page.layout->addWidget(m_empty);

    // Cards are created only when the list needs them, one per partner id, through makeCard.
    m_cardList = new LazyCardList([this](const QUuid& id) { return makeCard(id); });
    m_cardList->setSpacing(columnSpacing);
    // Rows not yet built take 560 as their height until measured.
    m_cardList->setEstimatedRowHeight(estimatedCardHeight);
    // Each time rows are built, the tab order is scheduled to follow the layout again.
    connect(m_cardList, &LazyCardList::rowsBuilt, this, [this] { setTabOrderFromLayoutsSoon(this); });
    screen.scroll->setWidget(PageWithList::make(page.page, m_cardList, columnSpacing));

    // Any change in the store triggers refresh(). The revision signatures then keep unchanged
    // cards as they are.
    connect(&m_context, &ModelContext::changed, this, &PartnersView::refresh);
    refresh();
}

QList<Partner*> PartnersView::filteredPartners() const
{
    return PartnerDirectory::filteredPartners(m_context.fetchOrEmpty<Partner>(), m_query);
}

QList<PartnerCard*> PartnersView::cards() const
{
    QList<PartnerCard*> out;
    for (QWidget* w : m_cardList->builtWidgets()) {
        if (auto* c = qobject_cast<PartnerCard*>(w))
            out.append(c);
    }
    return out;
}

PartnerCard* PartnersView::card(const QUuid& partnerId) const
{
    // The cast returns null for the plain QWidget that makeCard returns for a partner that no
    // longer exists.
    return qobject_cast<PartnerCard*>(m_cardList->build(partnerId));
}

ContentUnavailableView* PartnersView::shownEmptyState() const
{
    // isVisibleTo(this) answers correctly even while the view itself is hidden.
    return m_empty->isVisibleTo(this) ? m_empty : nullptr;
}

QWidget* PartnersView::makeCard(const QUuid& id)
{
    const Partner* partner = m_context.find<Partner>(id);
    if (!partner) // deleted since the last refresh, which is on its way and drops the row
        return new QWidget;
    auto* c = new PartnerCard(*partner);
    connect(c, &PartnerCard::editRequested, this, [this, id] { editPartner(id); });
    connect(c, &PartnerCard::deleteRequested, this, [this, id] { requestPartnerDeletion(id); });
    connect(c, &PartnerCard::addContactRequested, this,
            [this, id](PartnerContactType type) { addContact(id, type); });
    // Contact signals already carry the contact's id, so they connect directly without a lambda.
    connect(c, &PartnerCard::editContactRequested, this, &PartnersView::editContact);
    connect(c, &PartnerCard::deleteContactRequested, this, &PartnersView::requestContactDeletion);
    connect(c, &PartnerCard::linkActivated, this, [this](const QUrl& url) { m_openUrl(url); });
    return c;
}

void PartnersView::refresh()
{
    const QList<Partner*> partners = filteredPartners();
    m_empty->setVisible(partners.isEmpty());
    m_cardList->setVisible(!partners.isEmpty());

    // One pass over the shown partners: their order, and what each card shows by record and
    // revision. Only the cards whose records changed are built again; a change elsewhere in the
    // store leaves the cards (and an open menu of theirs) alone.
    QList<QUuid> order;
    order.reserve(partners.size());
    QHash<QUuid, Revisions> shown;
    shown.reserve(partners.size());
    QList<QUuid> changed;
    for (const Partner* partner : partners) {
        const QUuid id = partner->id();
        // The signature is a list of (id, revision) pairs. For example, a partner with two
        // contacts and one placement with a student gives five pairs, and a change to any one of
        // them marks the card.
        Revisions revisions{{id, partner->revision()}};
        for (const PartnerContact* c : partner->contacts())
            revisions.append({c->id(), c->revision()});
        for (const PracticumPlacement* card : partner->practicumPlacements()) {
            revisions.append({card->id(), card->revision()});
            if (const Student* student = card->student())
                revisions.append({student->id(), student->revision()});
        }
        // Only a partner shown last time with a different signature is marked. A partner missing
        // from m_shown was either never shown or was reloaded when it left.
        if (const auto before = m_shown.constFind(id); before != m_shown.cend() && *before != revisions)
            changed.append(id);
        order.append(id);
        shown.insert(id, std::move(revisions));
    }
    // A partner the search leaves out is not followed: its height is measured again when it is back.
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (!shown.contains(it.key()))
            changed.append(it.key());
    }
    m_shown = std::move(shown);

    // A control of a card that has the focus gets it back on the card that replaces it.
    QUuid focusedCard;
    QStringList focusPath;
    // Focus is tracked only when it is inside the card list; focus in the search field is left
    // alone.
    if (QWidget* focus = QApplication::focusWidget(); focus && m_cardList->isAncestorOf(focus)) {
        for (QWidget* w = focus; w && w != m_cardList; w = w->parentWidget()) {
            if (auto* c = qobject_cast<PartnerCard*>(w)) {
                focusedCard = c->partnerId();
                focusPath = pathWithin(c, focus);
                break;
            }
        }
        // Let go of it quietly, so that the card going away moves neither the focus nor the page.
        if (!focusedCard.isNull() && changed.contains(focusedCard))
            focus->clearFocus();
        else
            focusedCard = QUuid();
    }

    // Reloading comes before setKeys, so the new order is applied to rebuilt cards.
    for (const QUuid& id : std::as_const(changed))
        m_cardList->reload(id);
    m_cardList->setKeys(order);

    if (focusedCard.isNull())
        return;
    // When the card comes back, focus goes to the same named control or else to its edit button.
    // Otherwise it moves to the search field.
    if (PartnerCard* c = card(focusedCard)) {
        QWidget* control = findPath(c, focusPath);
        (control ? control : c->editButton())->setFocus();
    } else {
        m_search->lineEdit()->setFocus();
    }
}

void PartnersView::addPartner()
{
    // The sheet pointer is kept so the view can reach the open editor.
    m_partnerEditor = openPartnerEditor(this, m_context, std::nullopt);
}

void PartnersView::editPartner(const QUuid& partnerId)
{
    // A partner deleted in the meantime opens nothing.
    if (m_context.find<Partner>(partnerId))
        m_partnerEditor = openPartnerEditor(this, m_context, partnerId);
}

void PartnersView::addContact(const QUuid& partnerId, PartnerContactType type)
{
    if (m_context.find<Partner>(partnerId))
        m_contactEditor = openPartnerContactEditor(this, m_context, partnerId, std::nullopt, type);
}

void PartnersView::editContact(const QUuid& contactId)
{
    const PartnerContact* contact = m_context.find<PartnerContact>(contactId);
    // A contact with no partner cannot be edited here, because the editor needs a partner id.
    if (!contact || !contact->partner())
        return;
    // The editor's picker starts at the contact's own type.
    m_contactEditor = openPartnerContactEditor(this, m_context, contact->partner()->id(), contactId,
                                               contact->contactType());
}

void PartnersView::requestPartnerDeletion(const QUuid& partnerId)
{
    const Partner* partner = m_context.find<Partner>(partnerId);
    if (!partner)
        return;
    // The partner is looked up again when the action is confirmed. A partner deleted while the box
    // is open then gives null, which deleteRecord skips.
    showConfirmation(QStringLiteral("Delete partner?"), PartnerDirectory::deletePartnerMessage(*partner),
                     PartnerDirectory::deletePartnerActionTitle(*partner),
                     [this, partnerId] { deleteRecord(m_context.find<Partner>(partnerId)); });
}

void PartnersView::requestContactDeletion(const QUuid& contactId)
{
    const PartnerContact* contact = m_context.find<PartnerContact>(contactId);
    if (!contact)
        return;
    showConfirmation(QStringLiteral("Delete contact?"),
                     QStringLiteral("This permanently removes the contact from the partner organization."),
                     PartnerDirectory::deleteContactActionTitle(*contact),
                     [this, contactId] { deleteRecord(m_context.find<PartnerContact>(contactId)); });
}

void PartnersView::showConfirmation(const QString& title, const QString& message, const QString& action,
                                    std::function<void()> onConfirm)
{
    // Only one confirmation is kept at a time; the earlier box is deleted on the next event loop
    // turn.
    if (m_confirmation)
        m_confirmation->deleteLater();
    AlertBox* box = makeConfirmationBox(title, message, action, this);
    // onConfirm runs only when the destructive action button is clicked. Cancelling runs nothing.
    connect(confirmationAction(box), &QPushButton::clicked, this, std::move(onConfirm));
    m_confirmation = box;
    // Shown as a sheet is, so the focus it gives back stays on the page.
    SheetPresenter::present(box);
}

void PartnersView::deleteRecord(Record* record)
{
    // A record deleted meanwhile (elsewhere) is skipped.
    if (!record)
        return;
    // On success the model change triggers refresh(), so nothing more is done here.
    const auto deleted = PartnerDirectory::deleteAndSave(m_context, record);
    if (deleted)
        return;
    // Only one alert is kept at a time; an earlier one is deleted on the next event loop turn.
    if (m_alert)
        m_alert->deleteLater();
    auto* alert = new AlertBox(QMessageBox::Warning, QStringLiteral("Couldn't save that change"),
                               QStringLiteral("Couldn't save that change"), deleted.error().text(), this,
                               QMessageBox::Ok);
    // The alert deletes itself when closed and blocks only the window it belongs to.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    m_alert = alert;
    alert->open();
}
