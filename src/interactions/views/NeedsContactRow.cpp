/*
 * Builds the row's widgets once in the constructor from the student and its contact status, then
 * makes the whole row behave as one link through its own painting, hover tracking, mouse and key
 * handling. The left column stretches and the right column keeps its natural width against the
 * trailing edge, with a chevron last. The kind chosen at construction decides whether the
 * last-contact line, the due text and the "Log contact" button exist. Hover state set in
 * enterEvent and leaveEvent, together with keyboard focus, decides whether paintEvent draws the
 * highlight and focus ring.
 */
#include "interactions/views/NeedsContactRow.h"

#include "interactions/NeedsContact.h"
#include "interactions/views/FormParts.h"
#include "model/Student.h"
#include "ui/ControlIdentity.h"
#include "ui/FocusRing.h"
#include "ui/StatusBadge.h"
#include "ui/Symbol.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace InteractionForm;

namespace {

// A plain-text label at a scaled font size, so a name containing markup characters is shown
// literally rather than interpreted.
QLabel* line(const QString& text, qreal scale, bool bold = false)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    scaleFont(label, scale, bold);
    return label;
}

} // namespace

NeedsContactRow::NeedsContactRow(const Student& student, const ContactStatus& status, Kind kind,
                                 QWidget* parent)
    : QWidget(parent)
    , m_studentID(student.id())
    , m_kind(kind)
{
    markRecord(this, m_studentID);
    // Strong focus lets both Tab and a click give the row the focus, which keyPressEvent needs in
    // order to see Return, Enter and Space.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(student.fullName());
    setAccessibleDescription(QStringLiteral("Opens the student"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 8, 9);
    row->setSpacing(12);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    auto* name = line(student.fullName(), 1.0, true);
    left->addWidget(name);
    auto* subtitle = line(needsContactSubtitle(student), 0.95);
    dim(subtitle);
    left->addWidget(subtitle);
    if (kind == Kind::overdue) {
        auto* last = line(lastQualifyingContactText(status), 0.85);
        dim(last);
        left->addWidget(last);
    }
    // Stretch factor 1 gives all spare width to the left column, so the badge, due text and button
    // stay packed against the chevron.
    row->addLayout(left, 1);
    row->setAlignment(left, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    if (kind == Kind::overdue) {
        right->addWidget(new StatusBadge(QStringLiteral("Needs contact"), Theme::red,
                                         QStringLiteral("exclamationmark.circle.fill")),
                         0, Qt::AlignTrailing);
        auto* due = line(dueText(status), 0.95);
        tint(due, Theme::red);
        right->addWidget(due, 0, Qt::AlignTrailing);
        // The teal colour is resolved against this widget once, here, for both the icon and the
        // style sheet text colour below.
        m_log = new QPushButton(Symbol::icon(u"square.and.pencil", Theme::teal.resolve(this)),
                                QStringLiteral("Log contact"));
        m_log->setObjectName(QStringLiteral("logContact"));
        m_log->setFlat(true);
        // Without this, the focused button could become the default button of an enclosing dialog
        // and take Return for itself.
        m_log->setAutoDefault(false);
        m_log->setCursor(Qt::PointingHandCursor);
        scaleFont(m_log, 0.95);
        m_log->setToolTip(QStringLiteral("Record an interaction; you choose the outcome"));
        m_log->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid transparent; "
                                            "border-radius: 4px; padding: 2px 4px; }")
                                 .arg(Theme::teal.resolve(this).name()));
        // The button accepts its own mouse events, so a click here emits only logRequested and
        // never reaches the row's mouseReleaseEvent.
        connect(m_log, &QPushButton::clicked, this, [this] { emit logRequested(m_studentID); });
        right->addWidget(m_log, 0, Qt::AlignTrailing);
    } else {
        right->addWidget(new StatusBadge(QStringLiteral("Paused (approved leave)"),
                                         Theme::Color::fixed(Theme::secondary(palette())),
                                         QStringLiteral("pause.circle.fill")),
                         0, Qt::AlignTrailing | Qt::AlignVCenter);
    }
    row->addLayout(right);
    row->setAlignment(right, Qt::AlignTop);
    row->addWidget(symbolLabel(QStringLiteral("chevron.right"), Theme::secondary(palette()), 12), 0,
                   Qt::AlignVCenter);
}

// Labels come first in child order, skipping those with empty text; badges and the button follow
// after all labels.
QStringList NeedsContactRow::shownTexts() const
{
    QStringList texts;
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    for (const StatusBadge* badge : findChildren<StatusBadge*>())
        texts.append(badge->text());
    if (m_log)
        texts.append(m_log->text());
    return texts;
}

void NeedsContactRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only a row below the top of its parent gets the hairline; it starts 12 pixels in, matching
    // the layout's left margin.
    if (y() > 0) {
        p.setPen(QPen(Theme::primary(palette(), 0.1), 1));
        p.drawLine(12, 0, width(), 0);
    }
    // The line above is drawn on every paint; the fill and focus ring only while hovered or
    // focused.
    if (!m_hovered && !hasFocus())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by 2.5 and 1.5 puts the antialiased rounded edge on half pixels; the focus ring
    // uses a 2 by 1 inset with the same 6-pixel radius.
    const QRectF r = QRectF(rect()).adjusted(2.5, 1.5, -2.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 6, 6);
    p.fillPath(shape, Theme::primary(palette(), 0.05));
    FocusRing::paintFor(&p, this, QRectF(rect()).adjusted(2, 1, -2, -1), 6);
}

void NeedsContactRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Activation happens on release and only inside the row, so pressing and dragging out cancels
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated(m_studentID);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void NeedsContactRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit activated(m_studentID);
        return;
    // Other keys, such as Up, Down and Tab, go to the base class so the list around the row can
    // still handle them.
    default:
        QWidget::keyPressEvent(event);
    }
}

void NeedsContactRow::enterEvent(QEnterEvent* event)
{
    // A repaint is needed because paintEvent reads this flag.
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void NeedsContactRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
