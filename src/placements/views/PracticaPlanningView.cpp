#include "placements/views/PracticaPlanningView.h"

#include "model/ModelContext.h"
#include "model/Moments.h"
#include "model/Records.h"
#include "model/StudentStatus.h"
#include "model/TextRules.h"
#include "placements/PlanningBoard.h"
#include "placements/PracticumCards.h"
#include "placements/PracticumDraft.h"
#include "placements/views/BoardLook.h"
#include "placements/views/BoardMotion.h"
#include "placements/views/ColumnPieces.h"
#include "placements/views/PracticumCardView.h"
#include "placements/views/PracticumEditorView.h"
#include "placements/views/SegmentedPicker.h"
#include "placements/views/TermColumn.h"
#include "placements/views/UnassignedPanel.h"
#include "ui/ConfirmationBox.h"
#include "ui/LazyCardList.h"
#include "ui/PageWithList.h"
#include "ui/ScreenToolbar.h"
#include "ui/SearchField.h"
#include "ui/Symbol.h"
#include "ui/TabOrder.h"
#include "ui/TallLayout.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using BoardLook::TextStyle;
using State = PracticumEligibility::State;

namespace {

constexpr int pageWidth = 1500;
constexpr int rowSpacing = 14;

const QString alertTitle = QStringLiteral("Can't make that change");

QString kindSymbol(PracticumKind kind)
{
    return kind == PracticumKind::capstone ? QStringLiteral("graduationcap") : QStringLiteral("briefcase");
}

// A menu of the two kinds, each calling chosen.
QMenu* kindMenu(QWidget* parent, const std::function<void(PracticumKind)>& chosen)
{
    auto* menu = new QMenu(parent);
    for (const PracticumKind kind : allCases<PracticumKind>()) {
        QAction* action = menu->addAction(
            BoardLook::icon(kindSymbol(kind), parent->palette().color(QPalette::Text)), title(kind));
        QObject::connect(action, &QAction::triggered, parent, [chosen, kind] { chosen(kind); });
    }
    return menu;
}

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

// The red hint of a column a refused drag is over: the "nosign" symbol and the reason.
class HintBox : public QWidget {
public:
    explicit HintBox(QWidget* parent)
        : QWidget(parent)
        , m_label(new SymbolLabel(QStringLiteral("nosign"), QString(), TextStyle::caption, Theme::red, this,
                                  QFont::Medium))
    {
        setObjectName(QStringLiteral("refusalHint"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(m_label);
    }
    void setText(const QString& text) { m_label->textLabel()->setText(text); }
    QString text() const { return m_label->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(shape, Theme::red.resolve(this, 0.1));
    }

private:
    SymbolLabel* m_label;
};

// A horizontal scroller as tall as what it shows, so the page around it scrolls up and down.
class ColumnStrip : public QScrollArea {
public:
    explicit ColumnStrip(QWidget* parent)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("termColumns"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The page scrolls up and down; the columns stay at the strip's top.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (value != 0)
                verticalScrollBar()->setValue(0);
        });
    }
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width(), content.height() + horizontalScrollBar()->sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // Turning the wheel up or down scrolls the page, never the columns inside the strip.
        if (event->type() == QEvent::Wheel) {
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            if (std::abs(delta.y()) > std::abs(delta.x())) {
                event->ignore();
                return false;
            }
        }
        return QScrollArea::viewportEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys that move up and down belong to the page, which scrolls that way.
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            event->ignore();
            return;
        default:
            QScrollArea::keyPressEvent(event);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

// What the eligibility rules read, as one number: the change counts of the students, course
// attempts, audit adjustments, planned terms, catalog courses, offerings and requirement groups.
// Any insert, delete, change or rollback of one of them changes it.
quint64 judgedRecordsStamp(const ModelContext& context)
{
    quint64 stamp = 14695981039346656037ull;
    for (const RecordType type : {Student::staticType, CourseAttempt::staticType, AuditAdjustment::staticType,
                                  PlannedTerm::staticType, CatalogCourse::staticType,
                                  CourseOffering::staticType, RequirementGroup::staticType})
        stamp = (stamp ^ context.changeCount(type)) * 1099511628211ull;
    return stamp;
}

// The students' names, as a column's tooltip lists them.
QString namesText(const QList<Student*>& students)
{
    QStringList names;
    names.reserve(students.size());
    for (const Student* s : students)
        names << s->fullName();
    return names.join(QStringLiteral(", "));
}

// What the board works out from the records the eligibility rules read: the judge, the students
// by name, their final terms and the states judged so far. Kept beside the context (and deleted
// with it) for as long as none of those records changes, so that a redraw after a card moved, or
// the board shown again, neither audits nor sorts anybody again.
class BoardMemo : public QObject {
public:
    // The memo of context, brought up to date.
    static BoardMemo& of(ModelContext& context)
    {
        auto* memo = context.findChild<BoardMemo*>(QString(), Qt::FindDirectChildrenOnly);
        if (!memo)
            memo = new BoardMemo(&context);
        const quint64 stamp = judgedRecordsStamp(context);
        if (memo->m_fresh && stamp == memo->m_stamp)
            return *memo;
        memo->m_fresh = true;
        memo->m_stamp = stamp;
        auto judge = PracticumPlanner::EligibilityJudge::fromContext(context);
        memo->judge =
            judge ? std::make_shared<PracticumPlanner::EligibilityJudge>(std::move(*judge)) : nullptr;
        memo->studentsByName = PlanningBoard::studentsByName(context.fetchOrEmpty<Student>());
        memo->enrolledByName.clear();
        for (Student* s : std::as_const(memo->studentsByName)) {
            if (studentStatusCategory(s->studentStatus()) == StudentStatusCategory::enrolled)
                memo->enrolledByName.append(s);
        }
        memo->m_finalTerms.clear();
        memo->m_states.clear();
        memo->m_nameKeys.clear();
        memo->m_graduatingNames.clear();
        return *memo;
    }

    // With every catalog course and group of the store; null when they could not be fetched.
    std::shared_ptr<PracticumPlanner::EligibilityJudge> judge;
    QList<Student*> studentsByName;
    // The currently enrolled ones among them, in the same order.
    QList<Student*> enrolledByName;

    // The student's name as a sort key under the localized standard collator.
    QCollatorSortKey nameKey(const Student& student)
    {
        const auto it = m_nameKeys.constFind(&student);
        if (it != m_nameKeys.cend())
            return *it;
        return *m_nameKeys.insert(&student, localizedStandardCollator().sortKey(student.fullName()));
    }
    // The names of the students graduating in term (a column's tooltip), made once per term.
    QString graduatingNames(AcademicTerm term, const QList<Student*>& graduating)
    {
        const auto it = m_graduatingNames.constFind(term.index());
        if (it != m_graduatingNames.cend())
            return *it;
        return *m_graduatingNames.insert(term.index(), namesText(graduating));
    }

    std::optional<AcademicTerm> finalTerm(const Student* student, const QTimeZone& zone)
    {
        const auto it = m_finalTerms.constFind(student);
        if (it != m_finalTerms.cend())
            return *it;
        return *m_finalTerms.insert(student, PracticumPlanner::finalTerm(student, zone));
    }
    // The state judge gives, remembered when judge is the memo's.
    State state(const Student& student, PracticumKind kind, AcademicTerm term,
                PracticumPlanner::EligibilityJudge* judge)
    {
        if (judge != this->judge.get())
            return judge->judge(student, kind, term).state;
        const std::pair<const Student*, qint64> key{&student, term.index() * 2 + int(kind)};
        const auto it = m_states.constFind(key);
        if (it != m_states.cend())
            return *it;
        return *m_states.insert(key, judge->judge(student, kind, term).state);
    }

private:
    explicit BoardMemo(ModelContext* context)
        : QObject(context)
    {}

    bool m_fresh = false;
    quint64 m_stamp = 0;
    QHash<const Student*, std::optional<AcademicTerm>> m_finalTerms;
    QHash<std::pair<const Student*, qint64>, State> m_states;
    QHash<const Student*, QCollatorSortKey> m_nameKeys;
    QHash<qint64, QString> m_graduatingNames;
};

} // namespace

struct PracticaPlanningView::Redraw {
    QList<PracticumPlacement*> cards;
    BoardMemo* memo = nullptr; // null without a context
    QList<Student*> students;  // by name
    QList<Partner*> partners;  // by name
    QTimeZone zone = localTimeZone();
    // With every catalog course and group of the store, when they could be fetched.
    std::shared_ptr<PracticumPlanner::EligibilityJudge> contextJudge;
    // With the screen's catalog and groups (empty when they could not be fetched).
    std::optional<PracticumPlanner::EligibilityJudge> emptyJudge;

    // What every card of this redraw is built with.
    CardInputs inputs;

    PracticumPlanner::EligibilityJudge* labelJudge()
    {
        return contextJudge ? contextJudge.get() : &*emptyJudge;
    }
    PracticumPlanner::EligibilityJudge* storeJudge() { return contextJudge.get(); }
    State state(const Student& student, PracticumKind kind, AcademicTerm term)
    {
        return memo ? memo->state(student, kind, term, labelJudge())
                    : labelJudge()->judge(student, kind, term).state;
    }
    // The students whose final term is each visible term, by name: one pass over the students.
    QHash<qint64, QList<Student*>> graduating;
    // The cards by the term their text reads as, and the capstones, in store order: one pass
    // over the cards, so that each column's rules look only at the cards that can concern it.
    QHash<qint64, QList<PracticumPlacement*>> cardsByTerm;
    QList<PracticumPlacement*> capstones;
    // The students with a capstone card in any term.
    QSet<const Student*> withCapstones;
};

// What one column's lazy list shows: its cards (keyed by card id), then the suggestion tiles
// (keyed by the co-op's id), with the pictures of cards leaving it (keyed by an id of their own)
// where those cards were.
struct PracticaPlanningView::ColumnRows {
    LazyCardList* list = nullptr;
    QSet<QUuid> tiles;
    QList<std::pair<QUuid, QPointer<BoardMotion::CardGhost>>> ghosts;

    bool isGhost(const QUuid& key) const
    {
        return std::any_of(ghosts.cbegin(), ghosts.cend(), [&](const auto& g) { return g.first == key; });
    }
};

PracticaPlanningView::PracticaPlanningView(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_env(environment)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("practicaPlanning"));
    m_retired = new QWidget(this);
    m_retired->hide();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new ScreenToolbar(QStringLiteral("Practica Planning"), this);
    m_newCard = toolbar->addAction(QStringLiteral("New Card"), QStringLiteral("plus"));
    m_newCard->setPopupMode(QToolButton::InstantPopup);
    m_newCard->setMenu(kindMenu(m_newCard, [this](PracticumKind kind) { newCard(kind); }));
    outer->addWidget(toolbar);
    outer->addWidget(TypeScale::divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("boardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    m_rows.resize(3);
    for (int i = 0; i < 3; ++i) {
        auto* c = new TermColumn(AcademicTerm(0, AcademicSeason::spring), columnsBox);
        columns->addWidget(c);
        m_columns.append(c);
        // The page scrolls the cards up and down; the strip only moves them sideways.
        auto* list = new LazyCardList([this, i](const QUuid& key) { return makeRow(i, key); }, c);
        list->setObjectName(QStringLiteral("columnCards"));
        list->setSpacing(10);
        list->setEstimatedRowHeight(260);
        list->setScrollArea(scroll);
        // Up and Down move between cards; Tab leaves the column for the next one.
        list->setRowKeyboard(true);
        list->hide();
        connect(list, &LazyCardList::rowsBuilt, this, &PracticaPlanningView::scheduleTabOrder);
        m_rows[size_t(i)].list = list;
        connect(c, &TermColumn::dragEntered, this, [this, c] { setTargeted(c->term(), true); });
        connect(c, &TermColumn::dragLeft, this, [this, c] { setTargeted(c->term(), false); });
        connect(c, &TermColumn::textDropped, this, [this, c](const QString& text) {
            auto mime = std::make_unique<QMimeData>();
            mime->setText(text);
            acceptDrop(mime.get(), c->term());
        });
    }
    strip->setWidget(columnsBox);
    columnsBox->installEventFilter(strip);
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

    scroll->setWidget(PageWithList::centred(content, pageWidth));
    outer->addWidget(scroll, 1);

    connect(m_panel, &UnassignedPanel::kindChanged, this, &PracticaPlanningView::setUnassignedKind);
    connect(m_panel, &UnassignedPanel::searchChanged, this, [this](const QString& text) {
        m_search = text;
        refresh();
    });
    connect(m_panel, &UnassignedPanel::assignRequested, this, &PracticaPlanningView::assignToTerm);
    connect(m_panel, &UnassignedPanel::dragStarted, this, [this](const QUuid& studentId) {
        startDrag(studentDragItem(studentId), m_panel->row(studentId));
    });
    connect(m_panel->rowList(), &LazyCardList::rowsBuilt, this, &PracticaPlanningView::scheduleTabOrder);
    m_panel->rowList()->setRowKeyboard(true);

    if (m_env.context)
        connect(m_env.context, &ModelContext::changed, this, &PracticaPlanningView::scheduleRefresh);
    refresh();
}

PracticaPlanningView::~PracticaPlanningView() = default;

void PracticaPlanningView::scheduleTabOrder()
{
    // Once for the rows now in the window, after the lists have placed them.
    setTabOrderFromLayoutsSoon(this);
}

void PracticaPlanningView::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refresh();
}

QDate PracticaPlanningView::today() const
{
    return dayIn(m_clock(), localTimeZone());
}

QList<AcademicTerm> PracticaPlanningView::visibleTerms() const
{
    return PlanningBoard::visibleTerms(today(), m_windowOffset);
}

void PracticaPlanningView::setWindowOffset(qint64 offset)
{
    if (offset == m_windowOffset)
        return;
    // The columns cross-fade from how they look now, sliding the way the window moves.
    QPixmap before;
    if (!Theme::reduceMotion() && m_strip->isVisible()) {
        BoardMotion::endCrossFade(m_strip, m_columnsBox);
        before = m_strip->grab();
    }
    const int direction = offset > m_windowOffset ? 1 : -1;
    m_windowOffset = offset;
    refresh();
    if (!before.isNull())
        BoardMotion::crossFade(m_strip, m_columnsBox, before, direction);
}

void PracticaPlanningView::setUnassignedKind(PracticumKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    m_panel->kindPicker()->setCurrent(kind == PracticumKind::coop ? 1 : 0);
    refresh();
}

void PracticaPlanningView::scheduleRefresh()
{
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
    }
    std::unique_ptr<Redraw> redraw = makeRedraw();
    const FocusSpot focus = focusSpot();

    const QList<AcademicTerm> terms = visibleTerms();
    m_range->setText(PlanningBoard::rangeText(terms));
    m_nextTerms->setEnabled(m_windowOffset != 0);

    Redraw& r = *redraw;
    const QList<Student*> unassigned = PlanningBoard::unassignedStudents(
        r.cards, r.memo ? r.memo->enrolledByName : r.students, m_kind, m_search, true);
    m_panel->setStudents(unassigned, r.zone, m_search, [this](const QUuid& studentId) {
        QList<std::pair<AcademicTerm, State>> out;
        const Student* s = m_redraw && m_env.context ? m_env.context->find<Student>(studentId) : nullptr;
        if (!s)
            return out;
        for (const AcademicTerm& t : visibleTerms())
            out.append({t, m_redraw->state(*s, m_kind, t)});
        return out;
    });
    sortRecords(r, terms);

    const bool firstDraw = !m_redraw;
    m_redraw = std::move(redraw);
    refillColumns(terms, unassigned, firstDraw);

    m_suggestions->setVisible(PlanningBoard::anySuggestionOutsideWindow(r.cards, terms, r.withCapstones));
    const qsizetype outside = PlanningBoard::outsideWindowCount(r.cards, terms);
    m_outside->textLabel()->setText(PlanningBoard::outsideWindowText(outside));
    m_outside->setVisible(outside > 0);
    updateTargets();

    if (m_editor)
        m_editor->setChoices(r.students, r.partners);
    restoreFocus(focus);
    scheduleTabOrder();
    emit redrawn();
}

std::unique_ptr<PracticaPlanningView::Redraw> PracticaPlanningView::makeRedraw() const
{
    auto redraw = std::make_unique<Redraw>();
    if (m_env.context) {
        redraw->cards = m_env.context->fetchOrEmpty<PracticumPlacement>();
        BoardMemo& memo = BoardMemo::of(*m_env.context);
        redraw->memo = &memo;
        redraw->students = memo.studentsByName;
        redraw->partners = PlanningBoard::partnersByName(m_env.context->fetchOrEmpty<Partner>());
        redraw->contextJudge = memo.judge;
    }
    if (!redraw->contextJudge)
        redraw->emptyJudge.emplace(QList<CatalogCourse*>(), QList<RequirementGroup*>());
    return redraw;
}

void PracticaPlanningView::sortRecords(Redraw& r, const QList<AcademicTerm>& terms) const
{
    for (PracticumPlacement* card : std::as_const(r.cards)) {
        if (const auto term = AcademicTerm::parse(card->term()))
            r.cardsByTerm[term->index()].append(card);
        if (card->kind() == PracticumKind::capstone)
            r.capstones.append(card);
    }
    r.withCapstones = PlanningBoard::studentsWithCapstones(r.capstones);
    for (Student* s : std::as_const(r.students)) {
        const auto last = r.memo ? r.memo->finalTerm(s, r.zone) : PracticumPlanner::finalTerm(s, r.zone);
        if (last && terms.contains(*last))
            r.graduating[last->index()].append(s);
    }
    r.inputs.terms = terms;
    r.inputs.students = r.students;
    r.inputs.partners = r.partners;
    r.inputs.zone = r.zone;
    r.inputs.judge = r.labelJudge();
    r.inputs.contextJudge = r.storeJudge();
}

PracticaPlanningView::FocusSpot PracticaPlanningView::focusSpot() const
{
    FocusSpot spot;
    // The window's focus widget, not the application's: while a menu of a card is open, the menu
    // has the application's focus and the card keeps the window's.
    QWidget* focus = window()->focusWidget();
    if (!focus || !isAncestorOf(focus))
        return spot;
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
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget(); w && w != m_rows[size_t(i)].list)
                BoardLook::retire(w, m_retired);
            delete item;
        }
        column->setTerm(terms.at(i));
        fillColumn(i, unassigned, animated);
    }
    m_columnsBox->show();
}

namespace {

// Everything a suggestion tile shows, as one text.
QString tileKey(const PracticumPlacement& coop, const std::optional<QString>& warning)
{
    QStringList key;
    key << (coop.student() ? QString(uuidText(coop.student()->id()) + coop.student()->fullName()) : QString())
        << (coop.partner() ? QString(uuidText(coop.partner()->id()) + coop.partner()->name()) : QString())
        << QString::number(coop.isConfirmed()) << warning.value_or(QString());
    return key.join(u'\x1f');
}

const char* const tileKeyProperty = "tileKey";

// What a row of a column's list is.
enum class RowKind { card, tile, ghost, other };

RowKind kindOf(const QWidget* row)
{
    if (qobject_cast<const PracticumCardView*>(row))
        return RowKind::card;
    if (qobject_cast<const SuggestionTile*>(row))
        return RowKind::tile;
    if (qobject_cast<const BoardMotion::CardGhost*>(row))
        return RowKind::ghost;
    return RowKind::other;
}

} // namespace

void PracticaPlanningView::fillColumn(int index, const QList<Student*>& unassigned, bool animated)
{
    Redraw& r = *m_redraw;
    ColumnRows& rows = m_rows[size_t(index)];
    const AcademicTerm term = m_columns[index]->term();
    const QList<PracticumPlacement*> cards =
        r.memo ? PlanningBoard::cardsInTerm(r.cardsByTerm.value(term.index()), term,
                                            [&r](const Student& s) { return r.memo->nameKey(s); })
               : PlanningBoard::cardsInTerm(r.cardsByTerm.value(term.index()), term);
    // A suggestion follows a co-op of the term before, unless its student has a capstone anywhere.
    const QList<PracticumPlacement*> suggestions = PlanningBoard::suggestedCapstones(
        r.cardsByTerm.value(term.advanced(-1).index()), term, r.withCapstones);

    addColumnHeader(index, cards);
    addColumnNotes(index, unassigned, cards.isEmpty() && suggestions.isEmpty());

    const QList<QUuid> before = rows.list->keys();
    QSet<QUuid> staying;
    staying.reserve(cards.size());
    for (const PracticumPlacement* card : cards)
        staying.insert(card->id());
    const QList<BoardMotion::CardGhost*> newGhosts = ghostLeavingCards(index, staying, animated);
    const QList<QUuid> keys = columnKeys(rows, cards, suggestions, staying);
    keepOrRebuildRows(index, before, staying);
    rows.list->setKeys(keys);
    rows.list->setVisible(!keys.isEmpty());
    m_columns[index]->contentLayout()->addWidget(rows.list);

    if (!animated)
        return;
    const QSet<QUuid> beforeSet(before.cbegin(), before.cend());
    for (const PracticumPlacement* card : cards) {
        if (!beforeSet.contains(card->id()))
            BoardMotion::enter(rows.list->widget(card->id()), BoardMotion::Curve::spring,
                               BoardMotion::cardScale);
    }
    for (BoardMotion::CardGhost* ghost : newGhosts)
        ghost->start();
}

void PracticaPlanningView::addColumnHeader(int index, const QList<PracticumPlacement*>& cards)
{
    TermColumn* column = m_columns[index];
    const AcademicTerm term = column->term();
    // Title and counts, and the "Add card" menu.
    auto* header = new QWidget(column);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = BoardLook::text(term.title(), TextStyle::title3, header, false);
    title->setObjectName(QStringLiteral("columnTitle"));
    titles->addWidget(title);
    const qsizetype capstones = std::count_if(cards.cbegin(), cards.cend(),
                                              [](auto* c) { return c->kind() == PracticumKind::capstone; });
    QLabel* subtitle =
        BoardLook::text(PlanningBoard::columnSubtitle(term, today(), capstones, cards.size() - capstones),
                        TextStyle::caption, header);
    subtitle->setObjectName(QStringLiteral("columnSubtitle"));
    BoardLook::setSecondary(subtitle);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    auto* add = new IconMenuButton(QStringLiteral("plus.circle"), QStringLiteral("Add card"), header);
    add->setObjectName(QStringLiteral("addCard"));
    add->setAccessibleDescription(term.title());
    add->setMenu(kindMenu(add, [this, term](PracticumKind kind) { addCard(kind, term); }));
    headerRow->addWidget(add, 0, Qt::AlignTop);
    column->contentLayout()->addWidget(header);
}

void PracticaPlanningView::addColumnNotes(int index, const QList<Student*>& unassigned, bool empty)
{
    Redraw& r = *m_redraw;
    TermColumn* column = m_columns[index];
    TallLayout* layout = column->contentLayout();
    const AcademicTerm term = column->term();
    // Unassigned students of the panel's kind projected eligible here.
    qsizetype projected = 0;
    for (const Student* s : unassigned) {
        const State state = r.state(*s, m_kind, term);
        projected += state == State::eligible || state == State::projected;
    }
    QLabel* projectedLine =
        BoardLook::text(PlanningBoard::projectedText(projected, m_kind), TextStyle::caption, column);
    projectedLine->setObjectName(QStringLiteral("projectedLine"));
    BoardLook::setSecondary(projectedLine);
    layout->addWidget(projectedLine);

    const QList<Student*> graduating = r.graduating.value(term.index());
    if (!graduating.isEmpty()) {
        auto* flag = new SymbolLabel(QStringLiteral("flag.checkered"),
                                     PlanningBoard::graduatingText(graduating.size()), TextStyle::caption,
                                     Theme::berry, column);
        flag->setObjectName(QStringLiteral("graduatingLine"));
        flag->setToolTip(r.memo ? r.memo->graduatingNames(term, graduating) : namesText(graduating));
        layout->addWidget(flag);
    }

    auto* hint = new HintBox(column);
    hint->hide();
    layout->addWidget(hint);

    if (empty)
        layout->addWidget(new ColumnPlaceholder(column));
}

QList<BoardMotion::CardGhost*> PracticaPlanningView::ghostLeavingCards(int index, const QSet<QUuid>& staying,
                                                                       bool animated)
{
    ColumnRows& rows = m_rows[size_t(index)];
    rows.ghosts.removeIf([](const auto& g) { return !g.second; });
    QList<BoardMotion::CardGhost*> newGhosts;
    if (!animated) {
        rows.ghosts.clear(); // their widgets go with their keys
        return newGhosts;
    }
    // Cards in the window that leave the column shrink away after the card they followed.
    const QList<QUuid> shown = rows.list->shownKeys();
    const QSet<QUuid> shownSet(shown.cbegin(), shown.cend());
    QUuid after;
    for (const QUuid& key : rows.list->keys()) {
        if (rows.tiles.contains(key) || rows.isGhost(key))
            continue;
        if (staying.contains(key)) {
            after = key;
            continue;
        }
        QWidget* leaving = shownSet.contains(key) ? rows.list->widget(key) : nullptr;
        if (!qobject_cast<PracticumCardView*>(leaving))
            continue;
        auto* ghost = new BoardMotion::CardGhost(leaving->grab(), after, rows.list);
        ghost->hide();
        const QUuid ghostKey = QUuid::createUuid();
        connect(ghost, &BoardMotion::CardGhost::collapsed, this,
                [this, index, ghostKey] { dropGhost(index, ghostKey); });
        rows.ghosts.append({ghostKey, ghost});
        newGhosts.append(ghost);
    }
    return newGhosts;
}

QList<QUuid> PracticaPlanningView::columnKeys(ColumnRows& rows, const QList<PracticumPlacement*>& cards,
                                              const QList<PracticumPlacement*>& suggestions,
                                              const QSet<QUuid>& staying) const
{
    // Leaving cards where they were, the cards, then the suggestion tiles.
    QList<QUuid> keys;
    keys.reserve(cards.size() + suggestions.size() + rows.ghosts.size());
    QHash<QUuid, QList<QUuid>> ghostsAfter;
    for (const auto& [key, ghost] : std::as_const(rows.ghosts)) {
        if (!ghost->after().isNull() && staying.contains(ghost->after()))
            ghostsAfter[ghost->after()].append(key);
        else
            keys.append(key); // where the cards begin
    }
    for (const PracticumPlacement* card : cards) {
        keys.append(card->id());
        if (const auto it = ghostsAfter.constFind(card->id()); it != ghostsAfter.cend())
            keys.append(*it);
    }
    rows.tiles.clear();
    for (const PracticumPlacement* coop : suggestions) {
        keys.append(coop->id());
        rows.tiles.insert(coop->id());
    }
    return keys;
}

void PracticaPlanningView::keepOrRebuildRows(int index, const QList<QUuid>& before,
                                             const QSet<QUuid>& staying)
{
    // A built row stays only while it is still the same kind of row (the same record can be a card
    // in one column and the suggestion tile of the next after the window moved) and what it shows
    // has not changed; rows that leave the list go with setKeys.
    ColumnRows& rows = m_rows[size_t(index)];
    const AcademicTerm term = m_columns[index]->term();
    for (const QUuid& key : before) {
        QWidget* w = rows.list->widget(key);
        if (!w || rows.isGhost(key))
            continue;
        const RowKind wanted = rows.tiles.contains(key) ? RowKind::tile
                               : staying.contains(key)  ? RowKind::card
                                                        : RowKind::other;
        if (wanted == RowKind::other)
            continue; // leaves the list
        PracticumPlacement* record = m_env.context ? m_env.context->find<PracticumPlacement>(key) : nullptr;
        bool same = record && kindOf(w) == wanted;
        if (same && wanted == RowKind::card) {
            auto* card = static_cast<PracticumCardView*>(w);
            same = card->contentKey() == PracticumCardView::contentKey(*record, m_redraw->inputs);
            if (same)
                card->setInputs(m_redraw->inputs);
        } else if (same) {
            same = w->property(tileKeyProperty).toString() == tileKey(*record, tileWarning(*record, term));
        }
        if (!same)
            rows.list->reload(key);
    }
}

std::optional<QString> PracticaPlanningView::tileWarning(const PracticumPlacement& coop, AcademicTerm term)
{
    if (!coop.student() || !m_redraw)
        return std::nullopt;
    const auto judged = PracticumPlanner::eligibilityInContext(*coop.student(), PracticumKind::capstone, term,
                                                               m_redraw->storeJudge());
    if (judged && judged->state == State::ineligible)
        return judged->explanation;
    return std::nullopt;
}

QWidget* PracticaPlanningView::makeRow(int index, const QUuid& key)
{
    const ColumnRows& rows = m_rows[size_t(index)];
    for (const auto& [ghostKey, ghost] : rows.ghosts) {
        if (ghostKey == key && ghost)
            return ghost;
    }
    PracticumPlacement* record = m_env.context ? m_env.context->find<PracticumPlacement>(key) : nullptr;
    if (!record || !m_redraw || rows.isGhost(key))
        return new QWidget; // gone meanwhile: an empty row until the next redraw drops it
    if (!rows.tiles.contains(key))
        return makeCard(*record);
    const AcademicTerm term = m_columns[index]->term();
    const std::optional<QString> warning = tileWarning(*record, term);
    auto* tile = new SuggestionTile(*record, warning);
    tile->setProperty(tileKeyProperty, tileKey(*record, warning));
    connect(tile, &QPushButton::clicked, this,
            [this, key, index] { planSuggestion(key, m_columns[index]->term()); });
    return tile;
}

PracticumCardView* PracticaPlanningView::makeCard(PracticumPlacement& card)
{
    const QUuid id = card.id();
    auto* view = new PracticumCardView(card, m_redraw->inputs);
    connect(view, &PracticumCardView::editRequested, this, [this, id] { editCard(id); });
    connect(view, &PracticumCardView::deleteRequested, this, [this, id] { requestDelete(id); });
    connect(view, &PracticumCardView::moveRequested, this, [this, id](AcademicTerm t) { moveCard(id, t); });
    connect(view, &PracticumCardView::studentChosen, this,
            [this, id](std::optional<QUuid> studentId) { assignStudent(id, studentId); });
    connect(view, &PracticumCardView::partnerChosen, this,
            [this, id](std::optional<QUuid> partnerId) { assignPartner(id, partnerId); });
    connect(view, &PracticumCardView::dragStarted, this,
            [this, id, view] { startDrag(cardDragItem(id), view); });
    return view;
}

void PracticaPlanningView::dropGhost(int index, const QUuid& key)
{
    ColumnRows& rows = m_rows[size_t(index)];
    rows.ghosts.removeIf([&](const auto& g) { return g.first == key; });
    QList<QUuid> keys = rows.list->keys();
    if (keys.removeOne(key))
        rows.list->setKeys(keys);
}

void PracticaPlanningView::updateTargets()
{
    for (TermColumn* column : std::as_const(m_columns)) {
        const bool targeted = m_targeted == column->term();
        const std::optional<QString> hint = targeted ? refusalHint(column->term()) : std::nullopt;
        column->setBorder(!targeted ? TermColumn::Border::idle
                          : hint    ? TermColumn::Border::refused
                                    : TermColumn::Border::targeted);
        if (auto* box =
                column->findChild<HintBox*>(QStringLiteral("refusalHint"), Qt::FindDirectChildrenOnly)) {
            box->setText(hint.value_or(QString()));
            const bool appears = hint && box->isHidden();
            box->setVisible(hint.has_value());
            if (appears && column->isVisible())
                BoardMotion::enter(box, BoardMotion::Curve::easeOut);
        }
    }
}

TermColumn* PracticaPlanningView::column(AcademicTerm term) const
{
    for (TermColumn* c : m_columns) {
        if (c->term() == term)
            return c;
    }
    return nullptr;
}

LazyCardList* PracticaPlanningView::cardList(const TermColumn* column) const
{
    const qsizetype i = m_columns.indexOf(column);
    return i < 0 ? nullptr : m_rows[size_t(i)].list;
}

QList<PracticumCardView*> PracticaPlanningView::cardViews(const TermColumn* column) const
{
    QList<PracticumCardView*> out;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (column && m_columns[i] != column)
            continue;
        for (QWidget* w : m_rows[size_t(i)].list->builtWidgets()) {
            if (auto* v = qobject_cast<PracticumCardView*>(w))
                out.append(v);
        }
    }
    return out;
}

PracticumCardView* PracticaPlanningView::cardView(const QUuid& cardId) const
{
    for (const ColumnRows& rows : m_rows) {
        if (rows.list->contains(cardId) && !rows.tiles.contains(cardId) && !rows.isGhost(cardId))
            return qobject_cast<PracticumCardView*>(rows.list->build(cardId));
    }
    return nullptr;
}

QList<SuggestionTile*> PracticaPlanningView::tiles(const TermColumn* column) const
{
    QList<SuggestionTile*> out;
    if (LazyCardList* list = cardList(column)) {
        for (QWidget* w : list->builtWidgets()) {
            if (auto* t = qobject_cast<SuggestionTile*>(w))
                out.append(t);
        }
    }
    return out;
}

PracticumEditorView* PracticaPlanningView::editor() const
{
    return m_editor;
}

SymbolLabel* PracticaPlanningView::suggestionsNote() const
{
    return m_suggestions->isHidden() ? nullptr : m_suggestions;
}

SymbolLabel* PracticaPlanningView::outsideNote() const
{
    return m_outside->isHidden() ? nullptr : m_outside;
}

// --- Actions --------------------------------------------------------------------------------------

void PracticaPlanningView::newCard(PracticumKind kind)
{
    EditorTarget target;
    target.kind = kind;
    target.term = visibleTerms().first();
    openEditor(target);
}

void PracticaPlanningView::addCard(PracticumKind kind, AcademicTerm term)
{
    EditorTarget target;
    target.kind = kind;
    target.term = term;
    openEditor(target);
}

void PracticaPlanningView::planSuggestion(const QUuid& coopId, AcademicTerm term)
{
    const PracticumPlacement* coop =
        m_env.context ? m_env.context->find<PracticumPlacement>(coopId) : nullptr;
    if (!coop)
        return;
    EditorTarget target;
    target.kind = PracticumKind::capstone;
    target.term = term;
    if (coop->student())
        target.studentId = coop->student()->id();
    if (coop->partner())
        target.partnerId = coop->partner()->id();
    openEditor(target);
}

void PracticaPlanningView::editCard(const QUuid& cardId)
{
    const PracticumPlacement* card =
        m_env.context ? m_env.context->find<PracticumPlacement>(cardId) : nullptr;
    if (!card)
        return;
    EditorTarget target;
    target.cardId = cardId;
    target.kind = card->kind();
    target.term = AcademicTerm::parse(card->term()).value_or(visibleTerms().first());
    openEditor(target);
}

void PracticaPlanningView::openEditor(const EditorTarget& target)
{
    if (!m_env.context)
        return;
    ModelContext& ctx = *m_env.context;
    if (m_editor)
        m_editor->close();
    PracticumPlacement* card = nullptr;
    PracticumDraft draft;
    if (target.cardId) {
        card = ctx.find<PracticumPlacement>(*target.cardId);
        if (!card)
            return;
        draft = PracticumDraft::fromCard(*card, target.term);
    } else {
        draft.kind = target.kind;
        draft.term = target.term;
        draft.student = target.studentId ? ctx.find<Student>(*target.studentId) : nullptr;
        draft.partner = target.partnerId ? ctx.find<Partner>(*target.partnerId) : nullptr;
    }
    m_editorTarget = target;
    auto* sheet = new PracticumEditorView(
        ctx, card, visibleTerms(), PlanningBoard::studentsByName(ctx.fetchOrEmpty<Student>()),
        PlanningBoard::partnersByName(ctx.fetchOrEmpty<Partner>()), draft, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    const QUuid openingId = target.id;
    connect(sheet, &QDialog::finished, this, [this, openingId] {
        if (m_editorTarget && m_editorTarget->id == openingId)
            m_editorTarget.reset();
    });
    m_editor = sheet;
    sheet->open();
}

void PracticaPlanningView::requestDelete(const QUuid& cardId)
{
    if (!m_env.context || !m_env.context->find<PracticumPlacement>(cardId))
        return;
    if (m_confirmation)
        m_confirmation->deleteLater();
    QMessageBox* box = makeConfirmationBox(
        QStringLiteral("Delete this card?"),
        QStringLiteral("This removes the placement card. The student and partner are not affected."),
        QStringLiteral("Delete"), this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(confirmationAction(box), &QPushButton::clicked, this, [this, cardId] { deleteCard(cardId); });
    m_confirmation = box;
    box->open();
}

void PracticaPlanningView::deleteCard(const QUuid& cardId)
{
    if (!m_env.context)
        return;
    if (auto deleted = PracticumPlanner::deleteCard(*m_env.context, cardId); !deleted)
        showMessage(deleted.error().text());
}

void PracticaPlanningView::moveCard(const QUuid& cardId, AcademicTerm term)
{
    if (!m_env.context)
        return;
    PracticumPlacement* card = m_env.context->find<PracticumPlacement>(cardId);
    const auto moved = PracticumPlanner::move(*m_env.context, card, term, localTimeZone(), m_clock());
    if (!moved)
        showMessage(moved.error().text());
}

void PracticaPlanningView::assignStudent(const QUuid& cardId, std::optional<QUuid> studentId)
{
    if (!m_env.context)
        return;
    ModelContext& ctx = *m_env.context;
    Student* student = studentId ? ctx.find<Student>(*studentId) : nullptr;
    const auto assigned = PracticumPlanner::assignStudent(ctx, student, ctx.find<PracticumPlacement>(cardId),
                                                          localTimeZone(), m_clock());
    if (!assigned)
        showMessage(assigned.error().text());
}

void PracticaPlanningView::assignPartner(const QUuid& cardId, std::optional<QUuid> partnerId)
{
    if (!m_env.context)
        return;
    ModelContext& ctx = *m_env.context;
    Partner* partner = partnerId ? ctx.find<Partner>(*partnerId) : nullptr;
    const auto assigned =
        PracticumPlanner::assignPartner(ctx, partner, ctx.find<PracticumPlacement>(cardId), m_clock());
    if (!assigned)
        showMessage(assigned.error().text());
}

void PracticaPlanningView::assignToTerm(const QUuid& studentId, AcademicTerm term)
{
    const Student* student = m_env.context ? m_env.context->find<Student>(studentId) : nullptr;
    if (!student)
        return;
    if (const auto refusal = PlanningBoard::startRefusal(*student, m_kind, term)) {
        showMessage(*refusal);
        return;
    }
    EditorTarget target;
    target.kind = m_kind;
    target.term = term;
    target.studentId = studentId;
    openEditor(target);
}

void PracticaPlanningView::showMessage(const QString& text)
{
    if (m_alert)
        m_alert->deleteLater();
    auto* alert = new QMessageBox(QMessageBox::Warning, alertTitle, alertTitle, QMessageBox::Ok, this);
    alert->setObjectName(QStringLiteral("boardAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setInformativeText(text);
    alert->setEscapeButton(QMessageBox::Ok);
    fitMessageBox(alert);
    m_alert = alert;
    alert->open();
}

// --- Drag and drop -------------------------------------------------------------------------------

QMimeData* PracticaPlanningView::studentDragItem(const QUuid& studentId)
{
    m_draggingStudentID = studentId;
    m_draggingID.reset();
    auto* mime = new QMimeData;
    mime->setText(PlanningBoard::payloadText(PlanningBoard::PayloadKind::student, studentId));
    return mime;
}

QMimeData* PracticaPlanningView::cardDragItem(const QUuid& cardId)
{
    m_draggingID = cardId;
    m_draggingStudentID.reset();
    auto* mime = new QMimeData;
    mime->setText(PlanningBoard::payloadText(PlanningBoard::PayloadKind::card, cardId));
    return mime;
}

void PracticaPlanningView::startDrag(QMimeData* mime, QWidget* source)
{
    // The drag belongs to the screen, which outlives the card or row it started from.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (source) {
        const QPixmap image = source->grab();
        drag->setPixmap(image.scaledToWidth(std::min(image.width(), 240), Qt::SmoothTransformation));
        drag->setHotSpot(QPoint(16, 16));
    }
    m_dragging = true;
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    m_dragging = false;
    drag->deleteLater();
    if (m_refreshPending)
        QTimer::singleShot(0, this, &PracticaPlanningView::scheduleRefresh);
}

void PracticaPlanningView::setTargeted(AcademicTerm term, bool targeted)
{
    if (targeted)
        m_targeted = term;
    else if (m_targeted == term)
        m_targeted.reset();
    updateTargets();
}

bool PracticaPlanningView::acceptDrop(const QMimeData* mime, AcademicTerm term)
{
    if (!mime || !mime->hasText())
        return false;
    const QString text = mime->text();
    const PracticumKind kind = m_kind;
    QMetaObject::invokeMethod(
        this, [this, text, term, kind] { handleDrop(text, term, kind); }, Qt::QueuedConnection);
    return true;
}

void PracticaPlanningView::handleDrop(const QString& text, AcademicTerm term, PracticumKind kind)
{
    if (m_env.context) {
        const QList<PracticumPlacement*> cards = m_env.context->fetchOrEmpty<PracticumPlacement>();
        const QList<Student*> students = m_env.context->fetchOrEmpty<Student>();
        const PlanningBoard::DropOutcome outcome =
            PlanningBoard::dropOutcome(text, term, kind, cards, students);
        switch (outcome.action) {
        case PlanningBoard::DropOutcome::Action::moveCard:
            moveCard(outcome.card->id(), term);
            break;
        case PlanningBoard::DropOutcome::Action::openEditor: {
            EditorTarget target;
            target.kind = kind;
            target.term = term;
            target.studentId = outcome.student->id();
            openEditor(target);
            break;
        }
        case PlanningBoard::DropOutcome::Action::refuse:
            showMessage(outcome.message);
            break;
        case PlanningBoard::DropOutcome::Action::none:
            break;
        }
    }
    clearDragState();
}

void PracticaPlanningView::clearDragState()
{
    m_draggingID.reset();
    m_draggingStudentID.reset();
    m_targeted.reset();
    updateTargets();
}

std::optional<QString> PracticaPlanningView::refusalHint(AcademicTerm term) const
{
    if (!m_env.context)
        return std::nullopt;
    return PlanningBoard::refusalHint(m_draggingStudentID, m_draggingID, term, m_kind,
                                      m_env.context->fetchOrEmpty<PracticumPlacement>(),
                                      m_env.context->fetchOrEmpty<Student>());
}
