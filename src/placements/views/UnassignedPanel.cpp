/*
 * Builds the planning board's panel of unassigned students and its rows. setStudents stores the
 * students by id together with the zone and the term-states callback, and a LazyCardList calls the
 * factory lambda with an id whenever it needs that row; the lambda builds an UnassignedRow and
 * forwards the row's assign and drag signals with the id attached. On each setStudents, built rows
 * whose content key changed are rebuilt, the list gets the new id order, and either the rows or
 * the empty text is shown. The kind picker's index 1 means co-op and any other index capstone,
 * both in kindChanged and in kind().
 */
#include "placements/views/UnassignedPanel.h"

#include "model/Student.h"
#include "placements/PlanningBoard.h"
#include "placements/views/BoardLook.h"
#include "placements/views/SegmentedPicker.h"
#include "ui/ControlIdentity.h"
#include "ui/FocusRing.h"
#include "ui/LazyCardList.h"
#include "ui/SearchField.h"
#include "ui/Symbol.h"
#include "ui/TallLayout.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

using BoardLook::TextStyle;

namespace {

// The rows, or the text that stands for them while there are none: a list of its own, which holds
// the focus itself once the last row has gone from it.
class RowArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The area has no fill of its own; it only lets FocusRing paint over its whole rectangle,
    // which matters when it holds the focus with no rows.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FocusRing::paintFor(&p, this, rect(), 8);
    }
};

} // namespace

// The key is computed once here; setStudents compares it with a fresh one to decide whether this
// row must be rebuilt.
UnassignedRow::UnassignedRow(const Student& student, const QTimeZone& zone, TermStates states,
                             QWidget* parent)
    : QWidget(parent)
    , m_studentId(student.id())
    , m_key(contentKey(student, zone))
    , m_states(std::move(states))
    , m_name(BoardLook::text(student.fullName(), TextStyle::body, this))
    , m_finishes(BoardLook::text(PlanningBoard::finishesText(student, zone), TextStyle::caption, this))
    , m_assign(
          new IconMenuButton(QStringLiteral("calendar.badge.plus"), QStringLiteral("Assign to term"), this))
{
    setObjectName(QStringLiteral("unassignedRow"));
    markRecord(this, m_studentId);
    setAccessibleName(student.fullName());
    setCursor(Qt::OpenHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);

    auto* handle = new QLabel(this);
    handle->setPixmap(BoardLook::icon(u"line.3.horizontal", Theme::secondary(palette()))
                          .pixmap(QSize(14, 14), devicePixelRatioF()));
    row->addWidget(handle);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    BoardLook::setSecondary(m_finishes);
    texts->addWidget(m_name);
    texts->addWidget(m_finishes);
    row->addLayout(texts, 1);

    m_assign->setObjectName(QStringLiteral("assignToTerm"));
    m_assign->setAccessibleDescription(student.fullName());
    auto* menu = new QMenu(m_assign);
    // The items are rebuilt each time the menu is about to show, so they reflect the states
    // callback at that moment rather than when the row was built.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const auto& [term, text] : assignItems()) {
            // The term is copied into a plain variable before it is captured, because a structured
            // binding can't be captured by a lambda before C++20.
            const AcademicTerm chosen = term;
            connect(menu->addAction(text), &QAction::triggered, this,
                    [this, chosen] { emit assignRequested(chosen); });
        }
    });
    m_assign->setMenu(menu);
    row->addWidget(m_assign);
}

QString UnassignedRow::contentKey(const Student& student, const QTimeZone& zone)
{
    // Joining the two texts with the unit separator keeps the name and the finishes text apart, so
    // a change in either one changes the key.
    return student.fullName() + u'\x1f' + PlanningBoard::finishesText(student, zone);
}

QList<std::pair<AcademicTerm, QString>> UnassignedRow::assignItems() const
{
    QList<std::pair<AcademicTerm, QString>> out;
    // The callback answers for this row's student; each term and state it returns becomes one
    // item, in the order given.
    for (const auto& [term, state] : m_states(m_studentId))
        out.append({term, PlanningBoard::assignItemText(term, state)});
    return out;
}

void UnassignedRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, palette().color(QPalette::Base));
}

void UnassignedRow::mousePressEvent(QMouseEvent* event)
{
    m_dragStart.press(event);
    QWidget::mousePressEvent(event);
}

void UnassignedRow::mouseMoveEvent(QMouseEvent* event)
{
    // Once m_dragStart reports that this move starts a drag, the row emits dragStarted and
    // swallows the move; the board carries out the drag itself.
    if (m_dragStart.starts(event)) {
        emit dragStarted();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

UnassignedPanel::UnassignedPanel(QWidget* parent)
    : QWidget(parent)
    , m_kind(new SegmentedPicker({QStringLiteral("Capstone"), QStringLiteral("Co-op")}, {}, this))
    , m_search(new SearchField(QStringLiteral("Search students"), std::chrono::milliseconds(150), this))
    , m_count(BoardLook::text(QString(), TextStyle::caption, this))
    , m_empty(BoardLook::text(QString(), TextStyle::callout, this))
{
    setObjectName(QStringLiteral("unassignedPanel"));
    m_rows = new LazyCardList(
        [this](const QUuid& id) -> QWidget* {
            // The lambda captures the id by value, so the forwarded signals still name the right
            // student after later calls to setStudents.
            const Student* s = m_students.value(id);
            if (!s)
                return new QWidget; // not listed any more: an empty row until the list drops it
            auto* row = new UnassignedRow(*s, m_zone, m_states);
            connect(row, &UnassignedRow::assignRequested, this,
                    [this, id](AcademicTerm term) { emit assignRequested(id, term); });
            connect(row, &UnassignedRow::dragStarted, this, [this, id] { emit dragStarted(id); });
            return row;
        },
        this);
    m_rows->setSpacing(6);
    m_rows->setEstimatedRowHeight(52);
    // The list stays hidden until setStudents finds at least one student.
    m_rows->hide();
    setFixedWidth(panelWidth);
    setMinimumHeight(440);
    auto* column = new TallLayout(Qt::Vertical, this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(BoardLook::text(QStringLiteral("Unassigned students"), TextStyle::headline, this));
    m_kind->setAccessibleName(QStringLiteral("Placement type"));
    column->addWidget(m_kind);
    column->addWidget(m_search);
    BoardLook::setSecondary(m_count);
    column->addWidget(m_count);
    QLabel* note = BoardLook::text(
        QStringLiteral("Term eligibility is projected from coursework and the 33-credit plan."),
        TextStyle::caption, this);
    BoardLook::setSecondary(note);
    column->addWidget(note);
    m_area = new RowArea(this);
    m_area->setObjectName(QStringLiteral("unassignedRows"));
    markList(m_area, u"unassigned");
    auto* area = new TallLayout(Qt::Vertical, m_area);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    area->addWidget(m_rows);
    BoardLook::setSecondary(m_empty);
    // Room for the ring the area draws when it holds the focus with no rows.
    m_empty->setContentsMargins(6, 5, 6, 5);
    area->addWidget(m_empty);
    column->addWidget(m_area);

    // The picker's labels are Capstone then Co-op, so index 1 is co-op.
    connect(m_kind, &SegmentedPicker::currentChanged, this, [this](int index) {
        emit kindChanged(index == 1 ? PracticumKind::coop : PracticumKind::capstone);
    });
    connect(m_search, &SearchField::textChanged, this, &UnassignedPanel::searchChanged);
}

PracticumKind UnassignedPanel::kind() const
{
    return m_kind->current() == 1 ? PracticumKind::coop : PracticumKind::capstone;
}

void UnassignedPanel::setStudents(const QList<Student*>& students, const QTimeZone& zone,
                                  const QString& search, UnassignedRow::TermStates states)
{
    m_count->setText(PlanningBoard::shownText(students.size()));
    m_zone = zone;
    m_states = std::move(states);
    // The map and the key list are rebuilt from scratch and hold pointers, not copies. A repeated
    // id keeps the last student in the map but appears twice in the keys.
    m_students.clear();
    m_students.reserve(students.size());
    QList<QUuid> keys;
    keys.reserve(students.size());
    for (const Student* s : students) {
        m_students.insert(s->id(), s);
        keys.append(s->id());
    }
    // Rows already built stay unless what they show changed.
    for (QWidget* w : m_rows->builtWidgets()) {
        auto* row = qobject_cast<UnassignedRow*>(w);
        const Student* s = row ? m_students.value(row->studentId()) : nullptr;
        if (s && row->contentKey() != UnassignedRow::contentKey(*s, zone))
            m_rows->reload(row->studentId());
    }
    m_rows->setKeys(keys);
    m_rows->setVisible(!students.isEmpty());
    m_empty->setText(PlanningBoard::emptyPanelText(search));
    m_empty->setVisible(students.isEmpty());
    // When there are no rows the area takes the empty text as its accessible name, so that text is
    // what gets announced when the area holds the focus.
    m_area->setAccessibleName(students.isEmpty() ? m_empty->text() : QStringLiteral("Unassigned students"));
}

QList<UnassignedRow*> UnassignedPanel::rows() const
{
    QList<UnassignedRow*> out;
    for (QWidget* w : m_rows->builtWidgets()) {
        if (auto* r = qobject_cast<UnassignedRow*>(w))
            out.append(r);
    }
    return out;
}

UnassignedRow* UnassignedPanel::row(const QUuid& studentId) const
{
    // If the list hands back the placeholder that the factory makes for an id missing from
    // m_students, the cast yields null.
    return qobject_cast<UnassignedRow*>(m_rows->build(studentId));
}

QLabel* UnassignedPanel::emptyLabel() const
{
    // isVisibleTo rather than isVisible, so the answer holds even while the panel itself is not
    // shown.
    return m_empty->isVisibleTo(this) ? m_empty : nullptr;
}

void UnassignedPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 14, 14);
    p.fillPath(shape, Theme::primary(palette(), 0.04));
}
