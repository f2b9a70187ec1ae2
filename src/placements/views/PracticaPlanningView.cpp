/*
 * Builds and redraws the Practica Planning screen: a toolbar with a New Card menu, a header with
 * term-window arrows, an unassigned-students panel beside three term columns held in a
 * sideways-scrolling strip, notes on cards outside the window, and a lazy list of cards whose term
 * cannot be read. Each refresh builds a fresh Redraw from the model context, fills the panel,
 * sorts the cards by term, installs the Redraw as m_redraw, refills the columns, then puts focus
 * and tab order back. Context changes go through scheduleRefresh, which waits while a drag is
 * running. Row builders and the panel's state callback read m_redraw when they are called, so they
 * give empty results until the first redraw exists.
 */
#include "placements/views/PracticaPlanningView.h"

#include "model/ModelContext.h"
#include "model/Moments.h"
#include "model/Records.h"
#include "placements/PlanningBoard.h"
#include "placements/views/BoardLook.h"
#include "placements/views/BoardMotion.h"
#include "placements/views/BoardStrip.h"
#include "placements/views/ColumnPieces.h"
#include "placements/views/PracticaPlanningParts.h"
#include "placements/views/PracticumCardView.h"
#include "placements/views/PracticumEditorView.h"
#include "placements/views/SegmentedPicker.h"
#include "placements/views/TermColumn.h"
#include "placements/views/UnassignedPanel.h"
#include "ui/LazyCardList.h"
#include "ui/PageWithList.h"
#include "ui/ScreenToolbar.h"
#include "ui/SearchField.h"
#include "ui/TabOrder.h"
#include "ui/TallLayout.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using BoardLook::TextStyle;
using State = PracticumEligibility::State;

namespace {

// The widest the page content grows; it is centred at this width when handed to the scroll area.
constexpr int pageWidth = 1500;
// Gap between the unassigned panel and the strip, and between neighbouring term columns.
constexpr int rowSpacing = 14;

// The parent must not be null, because the icon is tinted with the parent palette's ButtonText
// colour; the label serves as both tooltip and accessible name, and StrongFocus makes the button
// reachable by Tab as well as by click.
QToolButton* iconButton(const QString& symbol, const QString& label, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(BoardLook::icon(symbol, parent->palette().color(QPalette::ButtonText)));
    b->setIconSize(QSize(18, 18));
    b->setToolTip(label);
    b->setAccessibleName(label);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

PracticaPlanningView::PracticaPlanningView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_context(*environment.context)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("practicaPlanning"));
    // A hidden holder that refillColumns hands to BoardLook::retire for the widgets it takes out
    // of the columns.
    m_retired = new QWidget(this);
    m_retired->hide();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new ScreenToolbar(QStringLiteral("Practica Planning"), this);
    m_newCard = toolbar->addAction(QStringLiteral("New Card"), QStringLiteral("plus"));
    // InstantPopup opens the kind menu on the first click; the kind picked there is passed to
    // newCard.
    m_newCard->setPopupMode(QToolButton::InstantPopup);
    m_newCard->setMenu(kindMenu(m_newCard, [this](PracticumKind kind) { newCard(kind); }));
    outer->addWidget(toolbar);
    outer->addWidget(TypeScale::divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("boardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Sideways movement of the columns belongs to the strip and its own bar, m_stripBar, so the
    // page never scrolls sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The longest column can be taller than box layouts allow: the page is laid out by tall
    // layouts from the scroll area down to the cards.
    auto* content = new QWidget;
    auto* column = new TallLayout(Qt::Vertical, content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(BoardLook::text(QStringLiteral("Practica planning"), TextStyle::largeTitle, content));
    QLabel* lead =
        BoardLook::text(QStringLiteral("Every student needs a capstone; co-ops are optional. A confirmed "
                                       "co-op is followed by a capstone in the next term."),
                        TextStyle::callout, content);
    BoardLook::setSecondary(lead);
    header->addWidget(lead);
    column->addLayout(header);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    m_earlier = iconButton(QStringLiteral("chevron.left"), QStringLiteral("Earlier terms"), content);
    m_earlier->setObjectName(QStringLiteral("earlierTerms"));
    m_range = BoardLook::text(QString(), TextStyle::headline, content, false);
    m_range->setObjectName(QStringLiteral("termRange"));
    m_range->setMinimumWidth(190);
    m_range->setAlignment(Qt::AlignCenter);
    m_later = iconButton(QStringLiteral("chevron.right"), QStringLiteral("Later terms"), content);
    m_later->setObjectName(QStringLiteral("laterTerms"));
    m_nextTerms = new QPushButton(QStringLiteral("Next 3 terms"), content);
    m_nextTerms->setAutoDefault(false);
    controls->addWidget(m_earlier);
    controls->addWidget(m_range);
    controls->addWidget(m_later);
    controls->addWidget(m_nextTerms);
    controls->addStretch(1);
    column->addLayout(controls);
    // Each arrow moves the offset by one step; Next 3 terms returns it to 0, and refresh disables
    // that button while the offset is already 0.
    connect(m_earlier, &QToolButton::clicked, this, [this] { setWindowOffset(m_windowOffset - 1); });
    connect(m_later, &QToolButton::clicked, this, [this] { setWindowOffset(m_windowOffset + 1); });
    connect(m_nextTerms, &QPushButton::clicked, this, [this] { setWindowOffset(0); });

    auto* planning = new TallLayout(Qt::Horizontal);
    planning->setSpacing(rowSpacing);
    m_panel = new UnassignedPanel(content);
    planning->addWidget(m_panel);
    auto* strip = new ColumnStrip(content);
    m_strip = strip;
    auto* columnsBox = new QWidget;
    m_columnsBox = columnsBox;
    auto* columns = new TallLayout(Qt::Horizontal, columnsBox);
    columns->setSpacing(rowSpacing);
    // One ColumnRows per column: index i is shared by m_columns and m_rows.
    m_rows.resize(3);
    for (int i = 0; i < 3; ++i) {
        // A placeholder term: refillColumns gives each column its real term, and the constructor's
        // closing refresh runs it before the screen is shown.
        auto* c = new TermColumn(AcademicTerm(0, AcademicSeason::spring), columnsBox);
        columns->addWidget(c);
        m_columns.append(c);
        // The page scrolls the cards up and down; the strip only moves them sideways.
        auto* list = new LazyCardList([this, i](const QUuid& key) { return makeRow(i, key); }, c);
        list->setObjectName(QStringLiteral("columnCards"));
        list->setSpacing(10);
        list->setEstimatedRowHeight(260);
        // The list decides which rows to build from the page's vertical scroll position, using the
        // estimated height for rows not built yet.
        list->setScrollArea(scroll);
        // Up and Down move between cards; Tab leaves the column for the next one.
        list->setRowKeyboard(true);
        list->hide();
        connect(list, &LazyCardList::rowsBuilt, this, &PracticaPlanningView::scheduleTabOrder);
        m_rows[size_t(i)].list = list;
        // The term is read when the signal fires, so the highlight follows whatever term the
        // column shows after the window has moved.
        connect(c, &TermColumn::dragEntered, this, [this, c] { setTargeted(c->term(), true); });
        connect(c, &TermColumn::dragLeft, this, [this, c] { setTargeted(c->term(), false); });
        // Text dropped on a column is wrapped in a temporary QMimeData so that acceptDrop handles
        // it like any other drop; the unique_ptr frees it once acceptDrop returns.
        connect(c, &TermColumn::textDropped, this, [this, c](const QString& text) {
            auto mime = std::make_unique<QMimeData>();
            mime->setText(text);
            acceptDrop(mime.get(), c->term());
        });
    }
    strip->setWidget(columnsBox);
    // The strip takes columnsBox as its widget and also watches its events through the filter.
    columnsBox->installEventFilter(strip);
    // Stretch 1 gives the strip all the width the panel leaves.
    planning->addWidget(strip, 1);
    column->addLayout(planning);

    m_suggestions =
        new SymbolLabel(QStringLiteral("calendar.badge.clock"),
                        QStringLiteral("Some suggested capstones are in terms outside this view. Use the "
                                       "arrows to see them."),
                        TextStyle::callout, std::nullopt, content);
    m_suggestions->setObjectName(QStringLiteral("suggestionsOutside"));
    column->addWidget(m_suggestions);
    m_outside = new SymbolLabel(QStringLiteral("arrow.left.arrow.right"), QString(), TextStyle::callout,
                                std::nullopt, content);
    m_outside->setObjectName(QStringLiteral("cardsOutside"));
    column->addWidget(m_outside);
    // Last on the page, so that their appearing or going moves nothing above them.
    m_unreadableNote = new SymbolLabel(QStringLiteral("exclamationmark.triangle"), QString(),
                                       TextStyle::callout, Theme::red, content);
    m_unreadableNote->setObjectName(QStringLiteral("unreadableTerms"));
    m_unreadableNote->hide();
    column->addWidget(m_unreadableNote);
    m_unreadableCards = new LazyCardList(
        [this](const QUuid& key) -> QWidget* {
            PracticumPlacement* card = m_context.find<PracticumPlacement>(key);
            if (!card || !m_redraw)
                return new QWidget; // gone meanwhile: an empty row until the next redraw drops it
            return makeCard(*card);
        },
        content);
    m_unreadableCards->setObjectName(QStringLiteral("unreadableTermCards"));
    m_unreadableCards->setSpacing(10);
    m_unreadableCards->setEstimatedRowHeight(260);
    m_unreadableCards->setScrollArea(scroll);
    m_unreadableCards->setRowKeyboard(true);
    // As wide as a card in a column.
    m_unreadableCards->setMaximumWidth(TermColumn::columnWidth - 24);
    m_unreadableCards->hide();
    connect(m_unreadableCards, &LazyCardList::rowsBuilt, this, &PracticaPlanningView::scheduleTabOrder);
    column->addWidget(m_unreadableCards);

    // The content gets a parent only here, after every child has been placed.
    scroll->setWidget(PageWithList::centred(content, pageWidth));
    outer->addWidget(scroll, 1);
    // The columns' sideways scroll bar, at the bottom of the page whatever it has scrolled to.
    m_stripBar = new StripScrollBar(strip, this);
    outer->addWidget(m_stripBar);

    connect(m_panel, &UnassignedPanel::kindChanged, this, &PracticaPlanningView::setUnassignedKind);
    // Each change of the search text refreshes at once, since the unassigned list is filtered by
    // m_search.
    connect(m_panel, &UnassignedPanel::searchChanged, this, [this](const QString& text) {
        m_search = text;
        refresh();
    });
    connect(m_panel, &UnassignedPanel::assignRequested, this, &PracticaPlanningView::assignToTerm);
    // A drag from the panel carries the student's drag item and starts from that student's row
    // widget.
    connect(m_panel, &UnassignedPanel::dragStarted, this, [this](const QUuid& studentId) {
        startDrag(studentDragItem(studentId), m_panel->row(studentId));
    });
    connect(m_panel->rowList(), &LazyCardList::rowsBuilt, this, &PracticaPlanningView::scheduleTabOrder);
    m_panel->rowList()->setRowKeyboard(true);

    // Through scheduleRefresh rather than refresh, so a change arriving during a drag is held
    // until the drag is over.
    connect(&m_context, &ModelContext::changed, this, &PracticaPlanningView::scheduleRefresh);
    // The first refresh creates m_redraw; with no earlier Redraw it counts as the first draw, so
    // nothing animates.
    refresh();
}

PracticaPlanningView::~PracticaPlanningView() = default;

QScrollBar* PracticaPlanningView::columnsScrollBar() const
{
    // Null while the strip's bar is hidden.
    return m_stripBar->isHidden() ? nullptr : m_stripBar->bar();
}

void PracticaPlanningView::scheduleTabOrder()
{
    // Once for the rows now in the window, after the lists have placed them.
    setTabOrderFromLayoutsSoon(this);
}

void PracticaPlanningView::setClock(std::function<QDateTime()> clock)
{
    // Replacing the clock changes today and so which terms are visible, hence the immediate
    // refresh.
    m_clock = std::move(clock);
    refresh();
}

QDate PracticaPlanningView::today() const
{
    return dayIn(m_clock(), localTimeZone());
}

QList<AcademicTerm> PracticaPlanningView::visibleTerms() const
{
    // Offset 0 is the window the Next 3 terms button returns to; other offsets are counted from
    // it.
    return PlanningBoard::visibleTerms(today(), m_windowOffset);
}

void PracticaPlanningView::setWindowOffset(qint64 offset)
{
    // An unchanged offset returns before any picture is taken, so nothing refreshes or fades.
    if (offset == m_windowOffset)
        return;
    // The columns cross-fade from how they look now, sliding the way the window moves.
    // Only the part that shows is taken: the strip is as tall as its longest column.
    BoardMotion::ShownPicture before;
    // A cross-fade still running is ended before the picture is taken; with reduced motion or a
    // hidden strip no picture is taken at all.
    if (!Theme::reduceMotion() && m_strip->isVisible()) {
        BoardMotion::endCrossFade(m_strip, m_columnsBox);
        before = BoardMotion::grabShown(m_strip);
    }
    // For example, going from offset 1 to 2 gives 1 and from 1 to 0 gives -1, which sets the side
    // the new columns slide in from.
    const int direction = offset > m_windowOffset ? 1 : -1;
    m_windowOffset = offset;
    refresh();
    // A null picture means no picture was taken, so the columns simply change in place.
    if (!before.picture.isNull())
        BoardMotion::crossFade(m_strip, m_columnsBox, before, direction);
}

void PracticaPlanningView::setUnassignedKind(PracticumKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Keeps the panel's picker in step when the kind is set from code: co-op is index 1, any other
    // kind index 0.
    m_panel->kindPicker()->setCurrent(kind == PracticumKind::coop ? 1 : 0);
    refresh();
}

void PracticaPlanningView::scheduleRefresh()
{
    // The refresh is only recorded in m_refreshPending, which the next refresh clears.
    if (m_dragging) {
        m_refreshPending = true;
        return;
    }
    refresh();
}

void PracticaPlanningView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours chosen while drawing follow the appearance: redraw when it turns light or dark.
    if (event->type() == QEvent::PaletteChange && m_redraw && Theme::isDark(palette()) != m_drawnDark)
        QTimer::singleShot(0, this, &PracticaPlanningView::scheduleRefresh);
}

void PracticaPlanningView::refresh()
{
    m_refreshPending = false;
    // Rows built in the other appearance are built again with the colours of this one.
    const bool appearanceChanged = m_redraw && Theme::isDark(palette()) != m_drawnDark;
    m_drawnDark = Theme::isDark(palette());
    if (appearanceChanged) {
        for (ColumnRows& rows : m_rows) {
            rows.ghosts.clear(); // their widgets go now; their keys with this redraw
            rows.list->reloadAll();
        }
        m_panel->rowList()->reloadAll();
        m_unreadableCards->reloadAll();
    }
    // The focus spot is read before the columns are refilled, because refilling retires the
    // widgets that hold focus.
    std::unique_ptr<Redraw> redraw = makeRedraw();
    const FocusSpot focus = focusSpot();

    const QList<AcademicTerm> terms = visibleTerms();
    m_range->setText(PlanningBoard::rangeText(terms));
    m_nextTerms->setEnabled(m_windowOffset != 0);

    Redraw& r = *redraw;
    const QList<Student*> unassigned =
        PlanningBoard::unassignedStudents(r.cards, r.memo->enrolledByName, m_kind, m_search, true);
    // The callback looks the student up by id when called and reads the m_redraw of that moment,
    // giving one eligibility state per visible term; it returns an empty list when there is no
    // Redraw or the student is gone.
    m_panel->setStudents(unassigned, r.zone, m_search, [this](const QUuid& studentId) {
        QList<std::pair<AcademicTerm, State>> out;
        const Student* s = m_redraw ? m_context.find<Student>(studentId) : nullptr;
        if (!s)
            return out;
        for (const AcademicTerm& t : visibleTerms())
            out.append({t, m_redraw->state(*s, m_kind, t)});
        return out;
    });
    sortRecords(r, terms);

    const bool firstDraw = !m_redraw;
    // Moving the unique_ptr leaves the Redraw in place, so the reference r stays valid below.
    m_redraw = std::move(redraw);
    refillColumns(terms, unassigned, firstDraw);

    m_suggestions->setVisible(PlanningBoard::anySuggestionOutsideWindow(r.cards, terms, r.withCapstones));
    // The cards whose term could not be read are shown below: the arrows are not how to see them.
    const QList<PracticumPlacement*> unreadable = PlanningBoard::cardsWithUnreadableTerm(r.cards);
    // The outside count includes the unreadable cards, which are listed below instead: 5 outside
    // with 2 unreadable leaves 3 in the note.
    const qsizetype outside = PlanningBoard::outsideWindowCount(r.cards, terms) - unreadable.size();
    m_outside->textLabel()->setText(PlanningBoard::outsideWindowText(outside));
    m_outside->setVisible(outside > 0);
    fillUnreadableTermCards(unreadable);
    updateTargets();

    // An open editor gets this redraw's student and partner lists.
    if (m_editor)
        m_editor->setChoices(r.students, r.partners);
    // Focus is restored only after the columns and lists are refilled, so the card or row it
    // returns to is the new one.
    restoreFocus(focus);
    scheduleTabOrder();
    emit redrawn();
}

std::unique_ptr<PracticaPlanningView::Redraw> PracticaPlanningView::makeRedraw() const
{
    auto redraw = std::make_unique<Redraw>();
    // Cards, students and partners are all fetched afresh, in the order each list documents.
    redraw->cards = m_context.fetchOrEmpty<PracticumPlacement>();
    BoardMemo& memo = BoardMemo::of(m_context);
    redraw->memo = &memo;
    redraw->students = memo.studentsByName;
    redraw->partners = PlanningBoard::partnersByName(m_context.fetchOrEmpty<Partner>());
    redraw->contextJudge = memo.judge;
    // Without a store judge, an empty-catalog judge is built so that labelJudge always has a judge
    // to return.
    if (!redraw->contextJudge)
        redraw->emptyJudge.emplace(QList<CatalogCourse*>(), QList<RequirementGroup*>());
    return redraw;
}

void PracticaPlanningView::sortRecords(Redraw& r, const QList<AcademicTerm>& terms) const
{
    // A card whose term text does not parse is left out of cardsByTerm but still joins the
    // capstones when it is one.
    for (PracticumPlacement* card : std::as_const(r.cards)) {
        if (const auto term = AcademicTerm::parse(card->term()))
            r.cardsByTerm[term->index()].append(card);
        if (card->kind() == PracticumKind::capstone)
            r.capstones.append(card);
    }
    r.withCapstones = PlanningBoard::studentsWithCapstones(r.capstones);
    // Students stay in name order; only those whose final term is in the visible window are
    // grouped.
    for (Student* s : std::as_const(r.students)) {
        const auto last = r.memo->finalTerm(s, r.zone);
        if (last && terms.contains(*last))
            r.graduating[last->index()].append(s);
    }
    r.inputs.terms = terms;
    r.inputs.students = r.students;
    r.inputs.partners = r.partners;
    r.inputs.zone = r.zone;
    // judge is never null; contextJudge is null when the store's catalog and groups could not be
    // fetched.
    r.inputs.judge = r.labelJudge();
    r.inputs.contextJudge = r.storeJudge();
}

PracticaPlanningView::FocusSpot PracticaPlanningView::focusSpot() const
{
    FocusSpot spot;
    // The window's focus widget, not the application's: while a menu of a card is open, the menu
    // has the application's focus and the card keeps the window's.
    QWidget* focus = window()->focusWidget();
    // A focus outside this screen leaves the spot empty, so restoreFocus does nothing.
    if (!focus || !isAncestorOf(focus))
        return spot;
    // Walks up from the focused widget; the nearest card or unassigned row wins, and for a card
    // the focused control's object name is kept so it can be found again.
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
        if (auto* card = qobject_cast<PracticumCardView*>(w)) {
            spot.card = card->cardId();
            spot.control = focus->objectName();
            break;
        }
        if (auto* row = qobject_cast<UnassignedRow*>(w)) {
            spot.row = row->studentId();
            break;
        }
    }
    return spot;
}

void PracticaPlanningView::restoreFocus(const FocusSpot& spot)
{
    // A card that still exists gets focus back on the same control, else on its actions button; a
    // card that is gone sends focus to New Card, and a row that is gone sends it to the search
    // field.
    if (!spot.card.isNull()) {
        if (PracticumCardView* card = cardView(spot.card)) {
            QWidget* control = spot.control.isEmpty() ? nullptr : card->findChild<QWidget*>(spot.control);
            (control ? control : card->actionsButton())->setFocus();
        } else {
            m_newCard->setFocus();
        }
    } else if (!spot.row.isNull()) {
        if (UnassignedRow* row = m_panel->row(spot.row))
            row->assignButton()->setFocus();
        else
            m_panel->searchField()->lineEdit()->setFocus();
    }
}

void PracticaPlanningView::refillColumns(const QList<AcademicTerm>& terms, const QList<Student*>& unassigned,
                                         bool firstDraw)
{
    // Read before hiding, since isVisible is false once the box is hidden.
    const bool boardShown = m_columnsBox->isVisible();
    // The columns are refilled while hidden and shown once: a child shown in a visible column
    // would lay the whole column out again, once per piece.
    m_columnsBox->hide();
    for (int i = 0; i < m_columns.size(); ++i) {
        TermColumn* column = m_columns[i];
        // A column that shows the same term as before lets the cards that arrive in it grow into
        // place and the cards that leave it shrink away (a window that moved cross-fades instead).
        const bool animated =
            !firstDraw && !Theme::reduceMotion() && boardShown && column->term() == terms.at(i);
        TallLayout* layout = column->contentLayout();
        // Every item is taken out; the column's own lazy list is kept for reuse while every other
        // widget is retired.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget(); w && w != m_rows[size_t(i)].list)
                BoardLook::retire(w, m_retired);
            delete item;
        }
        // The term is set before filling, so fillColumn sees the column's new term.
        column->setTerm(terms.at(i));
        fillColumn(i, unassigned, animated);
    }
    m_columnsBox->show();
}
