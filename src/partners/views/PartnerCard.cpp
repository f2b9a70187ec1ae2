/*
 * Builds a read-only card widget for one partner from the partner's values at construction.
 * Nothing in it changes later. The constructor stacks the header, description, fact grid and
 * notes, then the contacts and projects sections between dividers. Every control only emits a
 * signal for the screen to act on. Alongside the widgets, the card records the texts it shows
 * (fact caption labels, contact row lines, project titles) and names rows "contact-<id>" and
 * "missing-<type>". The accessors at the end read those texts and find buttons inside rows by
 * these names.
 */
#include "partners/views/PartnerCard.h"

#include "model/Partner.h"
#include "model/Placement.h"
#include "partners/PartnerCardContent.h"
#include "partners/views/PartnerLogo.h"
#include "ui/AdaptiveGridLayout.h"
#include "ui/ControlIdentity.h"
#include "ui/DisplayText.h"
#include "ui/LinkButton.h"
#include "ui/LiteralText.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace PartnerCardContent;

// Factors applied to a label's default point size. For example, a 13-point default gives 12.35 for
// callouts, 11.05 for captions and about 10.14 for caption2.
constexpr qreal calloutScale = 0.95;
constexpr qreal captionScale = 0.85;
constexpr qreal caption2Scale = 0.78;
// Every symbol label gets this fixed width, so texts beside 16- and 18-pixel icons start at the
// same x position.
constexpr int symbolColumn = 24;

// Primary keeps the palette's text colour. Secondary uses Theme::secondary. Tertiary uses
// Theme::primary with 0.38.
enum class Tone { primary, secondary, tertiary };

// Builds a plain-text label, so names and notes are never read as rich text. The text goes through
// displayText, wraps, and can be selected with the mouse. A scale of 1.0 and the primary tone
// leave font and palette untouched.
QLabel* label(const QString& text, qreal scale = 1.0, Tone tone = Tone::primary, QWidget* parent = nullptr)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(displayText(text));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (scale != 1.0) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * scale);
        l->setFont(f);
    }
    if (tone != Tone::primary) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText,
                     tone == Tone::secondary ? Theme::secondary(pal) : Theme::primary(pal, 0.38));
        l->setPalette(pal);
    }
    return l;
}

void setWeight(QLabel* l, QFont::Weight weight)
{
    QFont f = l->font();
    f.setWeight(weight);
    l->setFont(f);
}

// Renders the icon at side × side using the parent's device pixel ratio (1.0 without a parent) so
// it stays sharp on high-density screens. It sits top-aligned in the fixed symbol column.
QLabel* symbolLabel(const QString& name, const QColor& color, int side, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFixedWidth(symbolColumn);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setPixmap(
        Symbol::icon(name, color).pixmap(QSize(side, side), parent ? parent->devicePixelRatioF() : 1.0));
    return l;
}

// autoDefault is off so Return does not press the button. When a symbol is given, parent must not
// be null, because the icon colour is taken from the parent's palette.
QPushButton* borderlessButton(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* b = new QPushButton(literalAmpersands(text), parent);
    b->setFlat(true);
    b->setAutoDefault(false);
    if (!symbol.isEmpty())
        b->setIcon(Symbol::icon(symbol, parent->palette().color(QPalette::ButtonText)));
    return b;
}

// One link of the card: its text opens url (handed to the card's linkActivated) by mouse, Space or
// Return; one Tab stop, showing the focus ring. A text longer than the card is wide is shortened
// with an ellipsis; toolTip (the address, unless given) shows it whole.
LinkButton* cardLink(const QString& text, const QUrl& url, PartnerCard* card, QWidget* parent,
                     const QString& toolTip = {})
{
    auto* link = new LinkButton(text, parent);
    QPalette pal = link->palette();
    // The link colour is teal resolved against the card, not against the link's parent.
    pal.setColor(QPalette::Link, Theme::teal.resolve(card));
    link->setPalette(pal);
    link->setElidesText(true);
    link->setToolTip(displayText(toolTip.isEmpty() ? url.toString() : toolTip));
    QFont f = link->font();
    f.setPointSizeF(f.pointSizeF() * calloutScale);
    link->setFont(f);
    // The URL is captured by value, so the link keeps working however the card's data changes.
    QObject::connect(link, &QPushButton::clicked, card, [card, url] { emit card->linkActivated(url); });
    return link;
}

} // namespace

// The card keeps only the partner's id, not the partner. Each later call reads the partner only
// while building. The order of the addContent calls is the order on screen.
PartnerCard::PartnerCard(const Partner& partner, QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 16, parent)
    , m_id(partner.id())
{
    setObjectName(QStringLiteral("partnerCard"));
    markRecord(this, m_id);
    contentLayout()->setSpacing(14);
    addContent(buildHeader(partner));

    // An empty description adds no label at all. The same holds for facts and notes below.
    if (!partner.orgDescription().isEmpty())
        addContent(label(partner.orgDescription(), calloutScale, Tone::primary, this));

    const QList<Fact> facts = PartnerCardContent::facts(partner);
    if (!facts.isEmpty()) {
        auto* grid = new QWidget(this);
        auto* layout = new AdaptiveGridLayout(150, 10, 8, grid);
        layout->setContentsMargins(0, 0, 0, 0);
        // Each fact becomes a cell with a teal icon beside its caption over its value. The caption
        // label is kept so factLabels() can report it.
        for (const Fact& fact : facts) {
            auto* cell = new QWidget(grid);
            auto* row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            row->addWidget(symbolLabel(fact.icon, Theme::teal.resolve(this), 16, cell), 0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            QLabel* caption = label(fact.label, caption2Scale, Tone::secondary, cell);
            m_factLabels.append(caption);
            texts->addWidget(caption);
            texts->addWidget(label(fact.value, calloutScale, Tone::primary, cell));
            row->addLayout(texts, 1);
            layout->addWidget(cell);
        }
        addContent(grid);
    }

    if (!partner.notes().isEmpty()) {
        auto* notes = new QWidget(this);
        auto* row = new QHBoxLayout(notes);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(symbolLabel(QStringLiteral("note.text"), Theme::secondary(palette()), 16, notes), 0,
                       Qt::AlignTop);
        row->addWidget(label(partner.notes(), calloutScale, Tone::secondary, notes), 1);
        addContent(notes);
    }

    // The dividers and both sections are always added, even for a partner with no contacts or
    // projects.
    addContent(TypeScale::divider(this));
    addContent(buildContacts(partner));
    addContent(TypeScale::divider(this));
    addContent(buildProjects(partner));
}

QWidget* PartnerCard::buildHeader(const Partner& partner)
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_logo = new PartnerLogo(56, partner.logoData(), partner.name(), logoCacheKey(partner), header);
    row->addWidget(m_logo, 0, Qt::AlignTop);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    // An empty name shows "Untitled partner" in bold at 1.2 times the default size.
    m_name = label(partner.name().isEmpty() ? QStringLiteral("Untitled partner") : partner.name(), 1.2,
                   Tone::primary, header);
    setWeight(m_name, QFont::Bold);
    names->addWidget(m_name);
    if (!partner.sector().isEmpty())
        names->addWidget(label(partner.sector(), calloutScale, Tone::secondary, header));
    if (!partner.website().isEmpty()) {
        // The website is a link only when websiteURL yields a URL; otherwise it is teal plain
        // text. Both carry the object name "partnerWebsite". Exactly one of m_websiteLink and
        // m_website is set, and both stay null for an empty website.
        if (const auto url = websiteURL(partner.website())) {
            m_websiteLink = cardLink(partner.website(), *url, this, header);
            m_websiteLink->setObjectName(QStringLiteral("partnerWebsite"));
            names->addWidget(m_websiteLink, 0, Qt::AlignLeft);
        } else {
            m_website = label(partner.website(), calloutScale, Tone::primary, header);
            QPalette pal = m_website->palette();
            pal.setColor(QPalette::WindowText, Theme::teal.resolve(this));
            m_website->setPalette(pal);
            m_website->setObjectName(QStringLiteral("partnerWebsite"));
            names->addWidget(m_website);
        }
    }
    row->addLayout(names, 1);

    m_edit = new QPushButton(QStringLiteral("Edit"), header);
    m_edit->setObjectName(QStringLiteral("partnerEdit"));
    m_edit->setAutoDefault(false);
    QFont small = m_edit->font();
    // The Edit button's font is 0.9 of its default, e.g. 13 points become 11.7.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_edit->setFont(small);
    m_edit->setAccessibleName(QStringLiteral("Edit partner"));
    // The Edit button and the menu's first entry both emit editRequested.
    connect(m_edit, &QPushButton::clicked, this, &PartnerCard::editRequested);
    row->addWidget(m_edit, 0, Qt::AlignTop);

    m_actions = new QToolButton(header);
    m_actions->setObjectName(QStringLiteral("partnerActions"));
    m_actions->setIcon(Symbol::icon(u"ellipsis.circle", palette().color(QPalette::ButtonText)));
    m_actions->setIconSize(QSize(18, 18));
    m_actions->setAutoRaise(true);
    // The menu opens on the first click. The style sheet hides the drop-down arrow, and strong
    // focus keeps the button reachable with Tab.
    m_actions->setPopupMode(QToolButton::InstantPopup);
    m_actions->setFocusPolicy(Qt::StrongFocus);
    m_actions->setAccessibleName(QStringLiteral("Partner actions"));
    m_actions->setToolTip(QStringLiteral("Partner actions"));
    m_actions->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_menu = new QMenu(m_actions);
    const QColor menuText = palette().color(QPalette::WindowText);
    connect(m_menu->addAction(Symbol::icon(u"pencil", menuText), QStringLiteral("Edit partner…")),
            &QAction::triggered, this, &PartnerCard::editRequested);
    connect(m_menu->addAction(Symbol::icon(u"person.badge.plus", menuText), QStringLiteral("Add contact…")),
            &QAction::triggered, this, [this] { emit addContactRequested(PartnerContactType::other); });
    m_menu->addSeparator();
    connect(m_menu->addAction(Symbol::icon(u"trash", Theme::red.resolve(this)),
                              QStringLiteral("Delete partner…")),
            &QAction::triggered, this, &PartnerCard::deleteRequested);
    m_actions->setMenu(m_menu);
    row->addWidget(m_actions, 0, Qt::AlignTop);
    return header;
}

QWidget* PartnerCard::buildContacts(const Partner& partner)
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* headerRow = new QHBoxLayout;
    // The count covers every contact of the partner, whatever its type.
    m_contactsHeader =
        label(QStringLiteral("Contacts (%1)").arg(partner.contacts().size()), 0.95, Tone::primary, section);
    setWeight(m_contactsHeader, QFont::DemiBold);
    headerRow->addWidget(m_contactsHeader, 1, Qt::AlignVCenter);
    m_addContact = borderlessButton(QStringLiteral("Add contact"), QStringLiteral("plus"), section);
    m_addContact->setObjectName(QStringLiteral("partnerAddContact"));
    connect(m_addContact, &QPushButton::clicked, this,
            [this] { emit addContactRequested(PartnerContactType::other); });
    headerRow->addWidget(m_addContact, 0, Qt::AlignVCenter);
    column->addLayout(headerRow);

    // Builds one contact row into the given section and column. It serves both the key-type groups
    // and the trailing contacts of type other. The object name "contact-<id without braces>" is
    // what editButtonFor, deleteButtonFor and emailLinkFor search for. findChild searches
    // recursively, so rows inside groups are found too.
    const auto contactRow = [this](const PartnerContact& contact, QWidget* section, QVBoxLayout* column) {
        const QUuid id = contact.id();
        const QString typeTitle = ::title(contact.contactType());
        auto* row = new QWidget(section);
        row->setObjectName(QStringLiteral("contact-") + id.toString(QUuid::WithoutBraces));
        markRecord(row, id);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(10);
        layout->addWidget(symbolLabel(symbol(contact.contactType()), Theme::teal.resolve(this), 18, row), 0,
                          Qt::AlignTop);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(6);
        // An empty name shows "Unnamed contact". Name and type title stay on one line.
        QLabel* name = label(contact.name().isEmpty() ? QStringLiteral("Unnamed contact") : contact.name(),
                             1.0, Tone::primary, row);
        name->setWordWrap(false);
        setWeight(name, QFont::Medium);
        nameRow->addWidget(name);
        QLabel* type = label(typeTitle, captionScale, Tone::secondary, row);
        type->setWordWrap(false);
        nameRow->addWidget(type);
        nameRow->addStretch(1);
        texts->addLayout(nameRow);
        if (!contact.role().isEmpty())
            texts->addWidget(label(contact.role(), calloutScale, Tone::secondary, row));
        // An e-mail is shown only as a link, when emailURL yields one; an address it rejects is
        // not shown at all. The phone is always plain text.
        const auto email = contact.email().isEmpty() ? std::nullopt : emailURL(contact.email());
        if (email || !contact.phone().isEmpty()) {
            auto* reach = new QHBoxLayout;
            reach->setSpacing(10);
            if (email) {
                LinkButton* link = cardLink(contact.email(), *email, this, row, contact.email());
                link->setObjectName(QStringLiteral("contactEmail"));
                reach->addWidget(link);
            }
            if (!contact.phone().isEmpty()) {
                QLabel* phone = label(contact.phone(), calloutScale, Tone::secondary, row);
                phone->setWordWrap(false);
                reach->addWidget(phone);
            }
            reach->addStretch(1);
            texts->addLayout(reach);
        }
        if (!contact.notes().isEmpty())
            texts->addWidget(label(contact.notes(), captionScale, Tone::secondary, row));
        layout->addLayout(texts, 1);

        QPushButton* edit = borderlessButton(QStringLiteral("Edit"), {}, row);
        edit->setObjectName(QStringLiteral("contactEdit"));
        // The accessible name is "Edit " and the contact's name, or "Edit contact" for an empty
        // name.
        edit->setAccessibleName(QStringLiteral("Edit ") +
                                (contact.name().isEmpty() ? QStringLiteral("contact") : contact.name()));
        connect(edit, &QPushButton::clicked, this, [this, id] { emit editContactRequested(id); });
        layout->addWidget(edit, 0, Qt::AlignTop);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("contactDelete"));
        remove->setIcon(Symbol::icon(u"trash", Theme::secondary(palette())));
        remove->setAutoRaise(true);
        remove->setFocusPolicy(Qt::StrongFocus);
        remove->setToolTip(QStringLiteral("Delete contact"));
        remove->setAccessibleName(QStringLiteral("Delete contact"));
        markDeletes(remove);
        connect(remove, &QToolButton::clicked, this, [this, id] { emit deleteContactRequested(id); });
        layout->addWidget(remove, 0, Qt::AlignTop);
        column->addWidget(row);
        // The line uses the label's text, so placeholders appear, e.g. "<type title>: Unnamed
        // contact".
        m_contactRows.append(typeTitle + QStringLiteral(": ") + name->text());
    };

    // Key types come first, in the order keyContactTypes gives. Contacts of type other follow them
    // at the end of the section, outside any group.
    for (PartnerContactType type : keyContactTypes()) {
        // The contacts of one kind, or the slot that stands for them while there are none: a
        // contact added in the slot takes its place, and the focus given back with it.
        auto* group = new QWidget(section);
        auto* groupColumn = new QVBoxLayout(group);
        groupColumn->setContentsMargins(0, 0, 0, 0);
        groupColumn->setSpacing(column->spacing());
        markList(group, QString(QStringLiteral("partnerContacts-") + QString::number(int(type))));
        column->addWidget(group);
        const QList<PartnerContact*> people = contacts(partner, type);
        for (const PartnerContact* contact : people)
            contactRow(*contact, group, groupColumn);
        if (!people.isEmpty())
            continue;
        auto* row = new QWidget(group);
        // This name is what addButtonFor looks up. For example, a type whose value is 2 gives
        // "missing-2".
        row->setObjectName(QStringLiteral("missing-") + QString::number(int(type)));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(10);
        layout->addWidget(symbolLabel(symbol(type), Theme::primary(palette(), 0.38), 18, row), 0,
                          Qt::AlignVCenter);
        QLabel* typeLabel = label(::title(type), 1.0, Tone::secondary, row);
        typeLabel->setWordWrap(false);
        layout->addWidget(typeLabel, 0, Qt::AlignVCenter);
        QLabel* missing = label(QStringLiteral("Not recorded"), calloutScale, Tone::tertiary, row);
        missing->setWordWrap(false);
        layout->addWidget(missing, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        QPushButton* add = borderlessButton(QStringLiteral("Add"), QStringLiteral("plus"), row);
        add->setObjectName(QStringLiteral("missingAdd"));
        add->setAccessibleName(QStringLiteral("Add ") + ::title(type));
        // The Add button asks for a contact of this row's type, not of type other.
        connect(add, &QPushButton::clicked, this, [this, type] { emit addContactRequested(type); });
        layout->addWidget(add, 0, Qt::AlignVCenter);
        groupColumn->addWidget(row);
        m_contactRows.append(::title(type) + QStringLiteral(": Not recorded"));
    }
    for (const PartnerContact* contact : contacts(partner, PartnerContactType::other))
        contactRow(*contact, section, column);
    return section;
}

QWidget* PartnerCard::buildProjects(const Partner& partner)
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The count shown is the number of the partner's practicumPlacements.
    m_projectsHeader = label(QStringLiteral("Projects (%1)").arg(partner.practicumPlacements().size()), 0.95,
                             Tone::primary, section);
    setWeight(m_projectsHeader, QFont::DemiBold);
    column->addWidget(m_projectsHeader);
    const QList<PracticumPlacement*> cards = projects(partner);
    // Without cards, only the header and a hint pointing to Practica Planning are shown.
    if (cards.isEmpty()) {
        column->addWidget(
            label(QStringLiteral("No projects yet. Add a card for this partner on Practica Planning."),
                  calloutScale, Tone::secondary, section));
    }
    for (const PracticumPlacement* card : cards) {
        auto* row = new QWidget(section);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(symbolLabel(symbol(card->kind()), Theme::blue.resolve(this), 18, row), 0,
                          Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // An empty project title shows "Untitled project", and that placeholder is also what
        // projectTitles() reports.
        const QString projectTitle =
            card->projectTitle().isEmpty() ? QStringLiteral("Untitled project") : card->projectTitle();
        QLabel* titleLabel = label(projectTitle, 1.0, Tone::primary, row);
        setWeight(titleLabel, QFont::Medium);
        texts->addWidget(titleLabel);
        texts->addWidget(label(projectSummary(*card), calloutScale, Tone::secondary, row));
        if (!card->projectDescription().isEmpty()) {
            // With a line spacing of 15 pixels, the cap below is 3 × 15 + 2 = 47 pixels; the label
            // cannot grow past it.
            QLabel* description = label(card->projectDescription(), captionScale, Tone::secondary, row);
            // At most three lines; the whole text is the tooltip.
            description->setMaximumHeight(3 * description->fontMetrics().lineSpacing() + 2);
            description->setToolTip(displayText(card->projectDescription()));
            texts->addWidget(description);
        }
        layout->addLayout(texts, 1);
        column->addWidget(row);
        m_projectTitles.append(projectTitle);
    }
    return section;
}

// Reads the captions' current texts, i.e. after displayText, in grid order.
QStringList PartnerCard::factLabels() const
{
    QStringList out;
    for (const QLabel* l : m_factLabels)
        out << l->text();
    return out;
}

QStringList PartnerCard::contactRows() const
{
    return m_contactRows;
}

QStringList PartnerCard::projectTitles() const
{
    return m_projectTitles;
}

// Returns null for a type that already has a contact, since no missing row was built for it.
QPushButton* PartnerCard::addButtonFor(PartnerContactType type) const
{
    const auto* row = findChild<QWidget*>(QStringLiteral("missing-") + QString::number(int(type)));
    return row ? row->findChild<QPushButton*>(QStringLiteral("missingAdd")) : nullptr;
}

// Returns null for an id with no row on this card.
QPushButton* PartnerCard::editButtonFor(const QUuid& contactId) const
{
    const auto* row =
        findChild<QWidget*>(QStringLiteral("contact-") + contactId.toString(QUuid::WithoutBraces));
    return row ? row->findChild<QPushButton*>(QStringLiteral("contactEdit")) : nullptr;
}

QToolButton* PartnerCard::deleteButtonFor(const QUuid& contactId) const
{
    const auto* row =
        findChild<QWidget*>(QStringLiteral("contact-") + contactId.toString(QUuid::WithoutBraces));
    return row ? row->findChild<QToolButton*>(QStringLiteral("contactDelete")) : nullptr;
}

// Returns null also when the contact's row exists but shows no e-mail link.
LinkButton* PartnerCard::emailLinkFor(const QUuid& contactId) const
{
    const auto* row =
        findChild<QWidget*>(QStringLiteral("contact-") + contactId.toString(QUuid::WithoutBraces));
    return row ? row->findChild<LinkButton*>(QStringLiteral("contactEmail")) : nullptr;
}
