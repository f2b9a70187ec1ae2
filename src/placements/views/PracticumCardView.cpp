/*
 * Builds one planning-board card widget from a borrowed placement and the board's CardInputs,
 * along with the borderless slot button it uses. The constructor lays out, from the top: a header
 * (kind headline and actions button), the title and description, a student slot and a partner
 * slot, then the eligibility and problem lines when they apply. Every menu is filled when it is
 * about to show, so it reads the card and the current inputs at that moment; each choice leaves
 * the widget only as a signal. contentKey gathers everything the card draws, so the board can keep
 * a card whose key is unchanged and only pass it new inputs. Painting draws the rounded, tinted
 * card with its accent bar, and mouse events feed DragStart to begin a board drag.
 */
#include "placements/views/PracticumCardView.h"

#include "model/Partner.h"
#include "model/Placement.h"
#include "model/Student.h"
#include "model/TextRules.h"
#include "placements/PlanningBoard.h"
#include "placements/PracticumCards.h"
#include "placements/views/BoardLook.h"
#include "ui/ControlIdentity.h"
#include "ui/DisplayText.h"
#include "ui/LiteralText.h"
#include "ui/Symbol.h"
#include "ui/TypeScale.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

using BoardLook::TextStyle;
using State = PracticumEligibility::State;

namespace {

// The corner radius of the card's rounded outline in paintEvent; the accent bar's width is also
// added to the layout's left margin so content clears the bar.
constexpr int radius = 10;
constexpr int accentBar = 4;

// Capstone gets the graduation cap; every other kind falls to the briefcase.
QString kindSymbol(PracticumKind kind)
{
    return kind == PracticumKind::capstone ? QStringLiteral("graduationcap") : QStringLiteral("briefcase");
}

struct StateLook {
    QString symbol;
    std::optional<Theme::Color> color; // none: the secondary colour
};

// Unknown, and any state not listed, falls through to the question mark with no colour, which
// callers draw in the secondary colour.
StateLook lookOf(State state)
{
    switch (state) {
    case State::eligible:
        return {QStringLiteral("checkmark.circle"), Theme::green};
    case State::projected:
        return {QStringLiteral("checkmark.circle"), Theme::teal};
    case State::ineligible:
        return {QStringLiteral("xmark.circle"), Theme::red};
    case State::unknown:
        break;
    }
    return {QStringLiteral("questionmark.circle"), std::nullopt};
}

// The icon is tinted with the menu's own text colour, so it follows the palette the menu is shown
// with.
QAction* addSymbolAction(QMenu* menu, const QString& text, const QString& symbol)
{
    return menu->addAction(BoardLook::icon(symbol, menu->palette().color(QPalette::Text)),
                           literalAmpersands(text));
}

} // namespace

// The key is computed once, here; setInputs() replaces the inputs but not the key, so the key
// describes the card as it was built. The id is copied so the card still knows which record it
// shows.
PracticumCardView::PracticumCardView(PracticumPlacement& card, const CardInputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_card(&card)
    , m_cardId(card.id())
    , m_inputs(inputs)
    , m_key(contentKey(card, inputs))
    , m_accent(accent(card))
{
    setObjectName(QStringLiteral("practicumCard"));
    markRecord(this, m_cardId);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setAccessibleName(PlanningBoard::cardAccessibleName(card));

    auto* stack = new QVBoxLayout(this);
    // The left margin is 12 + 4 = 16, so text starts past the 4-pixel accent bar drawn in
    // paintEvent.
    stack->setContentsMargins(12 + accentBar, 12, 12, 12);
    stack->setSpacing(10);
    stack->addWidget(buildHeader());

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // An empty title shows the placeholder in the secondary colour instead of an empty headline.
    const bool untitled = card.projectTitle().isEmpty();
    m_title = BoardLook::text(untitled ? QStringLiteral("Untitled project") : card.projectTitle(),
                              TextStyle::headline, this);
    if (untitled)
        BoardLook::setSecondary(m_title);
    titles->addWidget(m_title);
    if (!card.projectDescription().isEmpty()) {
        // At most four lines: the rest is cut at a line's end.
        const QFont callout = BoardLook::font(font(), TextStyle::callout);
        m_description = BoardLook::text(card.projectDescription(), TextStyle::callout, this);
        BoardLook::setSecondary(m_description);
        // Caps the height at four line spacings plus 2, e.g. a 16-pixel line spacing gives 66
        // pixels; the full text stays reachable in the tooltip.
        m_description->setMaximumHeight(QFontMetrics(callout).lineSpacing() * 4 + 2);
        m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_description->setToolTip(card.projectDescription());
        titles->addWidget(m_description);
    }
    stack->addLayout(titles);
    stack->addWidget(TypeScale::divider(this));

    const Student* student = card.student();
    const Partner* partner = card.partner();
    stack->addWidget(buildSlot(QStringLiteral("Student"), QStringLiteral("person"), true));
    stack->addWidget(buildSlot(QStringLiteral("Partner"), QStringLiteral("building.2"), false));

    // An unreadable term parses to nothing, so such a card, or one with no student, shows no
    // eligibility line at all.
    const auto term = AcademicTerm::parse(card.term());
    if (student && term) {
        // Uses inputs.judge, which CardInputs promises is never null; the explanation is shown
        // both as the tooltip and as its own secondary line.
        const PracticumEligibility judged = m_inputs.judge->judge(*student, card.kind(), *term);
        const StateLook look = lookOf(judged.state);
        m_eligibility = new SymbolLabel(look.symbol, PracticumPlanner::stateText(judged.state),
                                        TextStyle::caption, look.color, this, QFont::DemiBold);
        m_eligibility->setObjectName(QStringLiteral("eligibility"));
        m_eligibility->setToolTip(judged.explanation);
        stack->addWidget(m_eligibility);
        m_explanation = BoardLook::text(judged.explanation, TextStyle::caption, this);
        BoardLook::setSecondary(m_explanation);
        stack->addWidget(m_explanation);
    }

    // A rule the card breaks takes precedence: it shows in red and sets m_hasProblem, which also
    // turns the border red. With no problem and no student there is a neutral hint; a card with a
    // student and no problem shows no line.
    if (const auto problem = PracticumPlanner::cardProblem(card, m_inputs.zone, m_inputs.contextJudge)) {
        m_hasProblem = true;
        m_problem = new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), *problem,
                                    TextStyle::caption, Theme::red, this);
    } else if (!student) {
        m_problem = new SymbolLabel(QStringLiteral("info.circle"),
                                    QStringLiteral("Assign a student to check eligibility."),
                                    TextStyle::caption, std::nullopt, this);
    }
    if (m_problem) {
        m_problem->setObjectName(QStringLiteral("problem"));
        stack->addWidget(m_problem);
    }
    Q_UNUSED(partner);
}

// Built under the same conditions as the constructor, so the key changes exactly when the drawn
// content would. The student and partner parts join the id with the name, so a rename changes the
// key. The menu lists in the inputs are left out because menus are filled on opening.
QString PracticumCardView::contentKey(const PracticumPlacement& card, const CardInputs& inputs)
{
    QStringList key{title(card.kind()),
                    QString::number(card.isConfirmed()),
                    card.projectTitle(),
                    card.projectDescription(),
                    card.term(),
                    card.student() ? uuidText(card.student()->id()) + card.student()->fullName() : QString(),
                    card.partner() ? uuidText(card.partner()->id()) + card.partner()->name() : QString()};
    const auto term = AcademicTerm::parse(card.term());
    if (card.student() && term) {
        const PracticumEligibility judged = inputs.judge->judge(*card.student(), card.kind(), *term);
        key << QString::number(int(judged.state)) << judged.explanation;
    }
    key << PracticumPlanner::cardProblem(card, inputs.zone, inputs.contextJudge).value_or(QString());
    // Parts are joined with the unit-separator character 0x1f, which ordinary titles and names are
    // unlikely to contain, so neighbouring parts cannot run together.
    return key.join(u'\x1f');
}

// Coop cards use berry when confirmed and amber when not; every other kind uses teal when
// confirmed and blue when not.
Theme::Color PracticumCardView::accent(const PracticumPlacement& card)
{
    if (card.kind() == PracticumKind::coop)
        return card.isConfirmed() ? Theme::berry : Theme::amber;
    return card.isConfirmed() ? Theme::teal : Theme::blue;
}

QWidget* PracticumCardView::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    m_headline = new SymbolLabel(kindSymbol(m_card->kind()), PlanningBoard::cardHeadline(*m_card),
                                 TextStyle::caption, m_accent, header, QFont::Bold);
    m_headline->setObjectName(QStringLiteral("headline"));
    // The headline stays on one line so the header row keeps a single height next to the actions
    // button.
    m_headline->textLabel()->setWordWrap(false);
    row->addWidget(m_headline, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_actions = new IconMenuButton(QStringLiteral("ellipsis.circle"), QStringLiteral("Card actions"), header);
    m_actions->setObjectName(QStringLiteral("cardActions"));
    auto* menu = new QMenu(m_actions);
    // Refilled on every opening, so "Move to" and its eligibility reflect the inputs given by the
    // latest setInputs() and the card as it is now.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillActionsMenu(menu); });
    m_actions->setMenu(menu);
    row->addWidget(m_actions, 0, Qt::AlignVCenter);
    return header;
}

QLabel* PracticumCardView::headlineLabel() const
{
    return m_headline->textLabel();
}

QToolButton* PracticumCardView::studentButton() const
{
    return m_student;
}

QToolButton* PracticumCardView::partnerButton() const
{
    return m_partner;
}

// Builds a captioned row of icon and menu button; an empty value makes the SlotButton show its
// placeholder. The button is stored in m_student or m_partner according to isStudent.
QWidget* PracticumCardView::buildSlot(const QString& caption, const QString& symbol, bool isStudent)
{
    auto* slot = new QWidget(this);
    auto* column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* captionLabel = BoardLook::text(caption.toUpper(), TextStyle::caption2, slot, false);
    BoardLook::setStyle(captionLabel, TextStyle::caption2, QFont::DemiBold);
    BoardLook::setSecondary(captionLabel);
    column->addWidget(captionLabel);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* icon = new QLabel(slot);
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignCenter);
    // The 14-pixel icon is rendered at the device pixel ratio and centred in a fixed 16-pixel
    // label, so both slots line up.
    icon->setPixmap(
        BoardLook::icon(symbol, Theme::secondary(palette())).pixmap(QSize(14, 14), devicePixelRatioF()));
    row->addWidget(icon);

    QString value;
    if (isStudent && m_card->student())
        value = m_card->student()->fullName();
    else if (!isStudent && m_card->partner())
        value = PlanningBoard::partnerTitle(*m_card->partner());
    auto* button = new SlotButton(
        value, isStudent ? QStringLiteral("Assign student") : QStringLiteral("Link partner"), slot);
    button->setObjectName(isStudent ? QStringLiteral("studentSlot") : QStringLiteral("partnerSlot"));
    button->setAccessibleName(caption);
    auto* menu = new QMenu(button);
    // As with the actions menu, choices are rebuilt each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, isStudent] { fillSlotMenu(menu, isStudent); });
    button->setMenu(menu);
    row->addWidget(button, 1);
    column->addLayout(row);
    (isStudent ? m_student : m_partner) = button;
    return slot;
}

// The first choice, "Unassigned", has no id and is checked only when the card has no student; each
// student is checked when its id equals the current one, so at most one choice is checked.
QList<PracticumCardView::Choice> PracticumCardView::studentChoices() const
{
    const std::optional<QUuid> current =
        m_card->student() ? std::optional(m_card->student()->id()) : std::nullopt;
    QList<Choice> out{{QStringLiteral("Unassigned"), std::nullopt, !current}};
    for (const Student* s : m_inputs.students)
        out.append({PlanningBoard::studentOptionTitle(*s, m_inputs.zone), s->id(), current == s->id()});
    return out;
}

QList<PracticumCardView::Choice> PracticumCardView::partnerChoices() const
{
    const std::optional<QUuid> current =
        m_card->partner() ? std::optional(m_card->partner()->id()) : std::nullopt;
    QList<Choice> out{{QStringLiteral("No partner"), std::nullopt, !current}};
    for (const Partner* p : m_inputs.partners)
        out.append({PlanningBoard::partnerTitle(*p), p->id(), current == p->id()});
    return out;
}

// Clears and rebuilds the menu; the exclusive group keeps a single checked item. Each action
// captures its own copy of the id and emits it without changing the card.
void PracticumCardView::fillSlotMenu(QMenu* menu, bool isStudent)
{
    menu->clear();
    menu->addSection(isStudent ? QStringLiteral("Student") : QStringLiteral("Partner"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const Choice& choice : isStudent ? studentChoices() : partnerChoices()) {
        QAction* action = menu->addAction(literalAmpersands(choice.text));
        action->setCheckable(true);
        action->setChecked(choice.checked);
        group->addAction(action);
        const std::optional<QUuid> id = choice.id;
        connect(action, &QAction::triggered, this, [this, id, isStudent] {
            if (isStudent)
                emit studentChosen(id);
            else
                emit partnerChosen(id);
        });
    }
}

// Eligibility is judged only when the student has a context; with no student or no context, no
// term is marked "not allowed".
QList<PracticumCardView::MoveItem> PracticumCardView::moveItems() const
{
    // Eligibility for each term is checked against the student's own context, fresh each time.
    std::optional<PracticumPlanner::EligibilityJudge> judge;
    const Student* student = m_card->student();
    if (student && student->context())
        judge = PracticumPlanner::EligibilityJudge::fromContext(*student->context());
    QList<MoveItem> out;
    for (const AcademicTerm& term : m_inputs.terms) {
        MoveItem item{term, term.title(), true};
        // An ineligible term is shown disabled with the suffix. Any other term is enabled unless
        // its title equals the card's stored term text, so the card's own term cannot be chosen.
        if (judge && judge->judge(*student, m_card->kind(), term).state == State::ineligible) {
            item.text = term.title() + QStringLiteral(" \u2014 not allowed");
            item.enabled = false;
        } else {
            item.enabled = term.title() != m_card->term();
        }
        out.append(item);
    }
    return out;
}

QMenu* PracticumCardView::buildActionsMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    fillActionsMenu(menu);
    return menu;
}

// menu->clear() removes the actions, but the previous "Move to" submenu is still a child of the
// menu, so direct child menus are deleted as well; otherwise submenus would pile up, one per
// opening.
void PracticumCardView::fillActionsMenu(QMenu* menu) const
{
    menu->clear();
    for (QMenu* old : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    // Connections need a non-const receiver for the signals, even though filling the menu does not
    // change the card.
    auto* self = const_cast<PracticumCardView*>(this);
    connect(addSymbolAction(menu, QStringLiteral("Edit…"), QStringLiteral("pencil")), &QAction::triggered,
            self, &PracticumCardView::editRequested);
    QMenu* move = menu->addMenu(BoardLook::icon(u"arrow.right", menu->palette().color(QPalette::Text)),
                                QStringLiteral("Move to"));
    move->setObjectName(QStringLiteral("moveMenu"));
    for (const MoveItem& item : moveItems()) {
        QAction* action = move->addAction(item.text);
        action->setEnabled(item.enabled);
        const AcademicTerm term = item.term;
        // The term is copied into the lambda, so each item emits its own term.
        connect(action, &QAction::triggered, self, [self, term] { emit self->moveRequested(term); });
    }
    menu->addSeparator();
    QAction* remove =
        menu->addAction(BoardLook::icon(u"trash", Theme::red.resolve(this)), QStringLiteral("Delete…"));
    connect(remove, &QAction::triggered, self, &PracticumCardView::deleteRequested);
}

void PracticumCardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the 1-pixel outline on pixel centres, so it draws crisp under
    // antialiasing.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    p.fillPath(shape, palette().color(QPalette::Base));
    // The base colour is painted first, then a 6% accent tint over it, so the tint looks the same
    // whatever the base colour is.
    p.fillPath(shape, m_accent.resolve(this, 0.06));

    // The accent bar along the leading edge, its leading corners rounded with the card.
    p.save();
    // Clipping to the rounded shape lets a plain rectangle give the bar the card's rounded leading
    // corners.
    p.setClipPath(shape);
    p.fillRect(QRectF(r.left(), r.top(), accentBar, r.height()), m_accent.resolve(this));
    p.restore();

    // The border is red at 70% when the card breaks a rule, otherwise the accent at 25%.
    p.setPen(QPen(m_hasProblem ? Theme::red.resolve(this, 0.7) : m_accent.resolve(this, 0.25), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void PracticumCardView::mousePressEvent(QMouseEvent* event)
{
    // The press is recorded so that a later move past DragStart's threshold emits dragStarted()
    // and is not passed on to QWidget.
    m_dragStart.press(event);
    QWidget::mousePressEvent(event);
}

void PracticumCardView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragStart.starts(event)) {
        emit dragStarted();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void PracticumCardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The pending drag is cancelled first, so the pointer moving after a double click does not
        // also start a drag.
        m_dragStart.cancel();
        emit editRequested();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PracticumCardView::contextMenuEvent(QContextMenuEvent* event)
{
    // A fresh menu is built for each right-click and deleted when it closes.
    QMenu* menu = buildActionsMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// --- SlotButton ---------------------------------------------------------------------------------

SlotButton::SlotButton(const QString& value, const QString& placeholder, QWidget* parent)
    : QToolButton(parent)
    , m_value(value)
    , m_placeholder(placeholder)
{
    setAutoRaise(true);
    // InstantPopup opens the menu on the first click instead of waiting for a press-and-hold;
    // StrongFocus lets the keyboard reach it.
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(literalAmpersands(shownText()));
    setToolTip(shownText());
}

QSize SlotButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The chevron is 9/10 of the font height in whole pixels, e.g. 15 gives 13. The width is the
    // text, a 4-pixel gap, the chevron and 8 pixels of padding, matching the 4-pixel insets in
    // paintEvent.
    const int chevron = fm.height() * 9 / 10;
    return {fm.horizontalAdvance(shownText()) + 4 + chevron + 8, fm.height() + 8};
}

QSize SlotButton::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // At least three font heights wide, so a narrow column can still show an elided name and the
    // chevron.
    return {fm.height() * 3, fm.height() + 8};
}

void SlotButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const QFontMetrics fm(font());
    const int chevron = fm.height() * 9 / 10;
    QRect area = rect().adjusted(4, 0, -4, 0);
    // The hover or pressed background is painted only then: 6% of the primary colour on hover, 12%
    // while pressed.
    if (underMouse() || isDown()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::primary(palette(), isDown() ? 0.12 : 0.06));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    const QColor color = isEmpty() ? Theme::secondary(palette()) : palette().color(QPalette::WindowText);
    // The text gets what is left after the chevron and its gap, never below zero; the text is
    // elided on the right to fit.
    const int textWidth = std::max(0, area.width() - chevron - 4);
    const QString shown = fm.elidedText(displayText(shownText()), Qt::ElideRight, textWidth);
    p.setPen(color);
    p.drawText(QRect(area.left(), area.top(), textWidth, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
               shown);
    // The chevron follows the drawn text rather than the right edge, so it stays next to short
    // names.
    const int x = area.left() + fm.horizontalAdvance(shown) + 4;
    Symbol::paint(p, QRectF(x, (height() - chevron) / 2.0, chevron, chevron), u"chevron.up.chevron.down",
                  Theme::secondary(palette()));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}
