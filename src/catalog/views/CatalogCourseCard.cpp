/*
 * Builds and keeps current the expandable card of one catalog course: a clickable header, a
 * two-line description preview, and a details panel held in a RevealFrame that grows in or shrinks
 * away. The constructor builds every widget once, and refresh() afterwards rereads the course into
 * those same widgets. While collapsed, refresh() stops after the header and preview, so the
 * details keep their last content as they shrink. refreshRows() matches offering rows to offerings
 * by id, wraps each new row in its own RevealFrame, and lets rows of deleted terms shrink away
 * before their holder frees itself. Header, button and row actions are all passed on as signals
 * for the screen to handle.
 */
#include "catalog/views/CatalogCourseCard.h"

#include "catalog/InstructionHistory.h"
#include "catalog/views/CatalogOfferingRow.h"
#include "model/Catalog.h"
#include "ui/ControlIdentity.h"
#include "ui/DisplayText.h"
#include "ui/FlowLayout.h"
#include "ui/FocusRing.h"
#include "ui/LineLimitedLabel.h"
#include "ui/RevealFrame.h"
#include "ui/StatusBadge.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"
#include "ui/TypeScale.h"
#include "ui/WrappingLabel.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Scales multiply the inherited point size. detailsIndent (22) is about the chevron's fixed 12
// pixels plus the header row's 10-pixel spacing, so the preview and details start roughly under
// the course code.
constexpr qreal calloutScale = 0.95;
constexpr qreal captionScale = 0.85;
constexpr qreal caption2Scale = 0.78;
constexpr int detailsIndent = 22;

// Scaling multiplies the widget's current size, so two calls compound (0.85 then 0.85 gives
// 0.7225). The weight is always set, so a call with the default weight resets a bold font to
// Normal, and scaleFont(w, 1.0, DemiBold) changes only the weight.
void scaleFont(QWidget* w, qreal scale, QFont::Weight weight = QFont::Normal)
{
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setWeight(weight);
    w->setFont(f);
}

// Passing false restores the application palette's text colour for this widget rather than any
// earlier colour, which lets a label switch back and forth between the two on each refresh.
void setSecondary(QWidget* w, bool secondary = true)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText,
                 secondary ? Theme::secondary(pal) : QApplication::palette(w).color(QPalette::WindowText));
    w->setPalette(pal);
}

// Plain text keeps stored course text from being read as rich text markup.
QLabel* textLabel(QWidget* parent, qreal scale = 1.0, bool secondary = false)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    if (scale != 1.0)
        scaleFont(l, scale);
    if (secondary)
        setSecondary(l);
    return l;
}

// A wrapping label; in a long list of cards it keeps the heights it measured.
QLabel* wrappingLabel(QWidget* parent, qreal scale = 1.0, bool secondary = false)
{
    auto* l = new WrappingLabel(QString(), parent);
    if (scale != 1.0)
        scaleFont(l, scale);
    if (secondary)
        setSecondary(l);
    return l;
}

// The card's header: one hit area. A click anywhere on it outside its buttons, or Space or
// Return while it has the focus, activates it.
class CardHeader : public QWidget {
public:
    explicit CardHeader(QWidget* parent)
        : QWidget(parent)
    {
        // Reached by Tab; a click toggles without leaving a focus ring behind.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    // May be empty; each activation path checks it before calling.
    std::function<void()> onActivate;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Records whether this press can start a click; a press of any other button clears it.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click needs a left press and a left release inside the header, so dragging off before
        // releasing cancels it. For example, press at (10,10) and release at (-5,10) does nothing.
        const bool click =
            m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (click && onActivate)
            onActivate();
    }
    // Space, Return and keypad Enter activate. Every other key goes to the base class, so Tab
    // navigation keeps working.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            if (onActivate)
                onActivate();
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // Repaints so the focus ring appears now; focusOutEvent below repaints so it goes away.
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    // Draws nothing itself except what FocusRing paints for the header's rectangle. The child
    // labels and buttons paint themselves on top.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FocusRing::paintFor(&p, this, rect(), 6);
    }

private:
    bool m_pressed = false;
};

// One requirement group's name on a capsule of the secondary colour.
class GroupChip : public QWidget {
public:
    // A fixed size policy makes the FlowLayout place the chip at exactly its sizeHint.
    GroupChip(const QString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
    {
        scaleFont(this, caption2Scale, QFont::Medium);
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        // Padding is 12 pixels across and 4 down. For example, text 60 pixels wide in a 14-pixel
        // font gives a 72 × 18 chip.
        return {fontMetrics().horizontalAdvance(m_text) + 12, fontMetrics().height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor secondary = Theme::secondary(palette());
        QColor fill = secondary;
        // The capsule is filled with the secondary colour at 15% opacity, and the text is drawn in
        // the full colour.
        fill.setAlphaF(0.15);
        // The half-pixel inset keeps the antialiased edge inside the widget's rectangle.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath capsule;
        // A corner radius of half the height makes both ends semicircular.
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(capsule, fill);
        p.setPen(secondary);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

CatalogCourseCard::CatalogCourseCard(CatalogCourse& course, QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 14, parent)
    , m_course(course)
    , m_id(course.id())
{
    setObjectName(QStringLiteral("catalogCourseCard"));
    // m_id is captured once, so courseId() still answers after the course record has been deleted.
    markRecord(this, m_id);
    contentLayout()->setSpacing(12);
    contentLayout()->setFillsWidth(true);
    addContent(buildHeader());
    m_preview = new LineLimitedLabel(2, this);
    scaleFont(m_preview, calloutScale);
    setSecondary(m_preview);
    m_preview->setContentsMargins(detailsIndent, 0, 0, 0);
    addContent(m_preview);
    // The details are built once. They are hidden without animation before the first refresh,
    // which fills only the header and preview while collapsed. The detail labels stay empty until
    // the card is first expanded.
    m_detailsFrame = new RevealFrame(buildDetails(), this);
    addContent(m_detailsFrame);
    m_detailsFrame->disappear(false);
    refresh();
}

QWidget* CatalogCourseCard::buildHeader()
{
    auto* header = new CardHeader(this);
    // The header only asks to toggle. The screen decides, then calls setExpanded.
    header->onActivate = [this] { emit toggleRequested(); };
    m_header = header;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(10);

    m_chevron = new QLabel(header);
    m_chevron->setContentsMargins(0, 5, 0, 0);
    m_chevron->setFixedWidth(12);
    row->addWidget(m_chevron, 0, Qt::AlignTop);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    m_code = new QLabel(header);
    m_code->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The code font is the system's fixed-width font, made bold and sized at 1.05 × the card's own
    // point size.
    mono.setPointSizeF(font().pointSizeF() * 1.05);
    mono.setBold(true);
    m_code->setFont(mono);
    m_title = wrappingLabel(header, calloutScale, true);
    names->addWidget(m_code);
    names->addWidget(m_title);
    // The names column takes the spare width (stretch 1), which keeps the facts column and Edit at
    // the right edge.
    row->addLayout(names, 1);

    auto* facts = new QVBoxLayout;
    facts->setSpacing(4);
    m_credits = textLabel(header, calloutScale, true);
    facts->addWidget(m_credits, 0, Qt::AlignRight);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(6);
    m_campus = new StatusBadge(QString(), Theme::teal, {}, header);
    m_modality = new StatusBadge(QString(), Theme::blue, {}, header);
    // The stretch before the badges right-aligns them under the credits.
    badges->addStretch(1);
    badges->addWidget(m_campus);
    badges->addWidget(m_modality);
    facts->addLayout(badges);
    m_year = textLabel(header, captionScale, true);
    facts->addWidget(m_year, 0, Qt::AlignRight);
    row->addLayout(facts);

    m_edit = new QPushButton(QStringLiteral("Edit"), header);
    // Never becomes a default button, so Return does not press it. Clicks on it are taken by the
    // button itself and do not reach CardHeader, so Edit does not also toggle the card.
    m_edit->setAutoDefault(false);
    m_edit->setAccessibleName(QStringLiteral("Edit course"));
    connect(m_edit, &QPushButton::clicked, this, &CatalogCourseCard::editRequested);
    row->addWidget(m_edit, 0, Qt::AlignTop);
    return header;
}

QWidget* CatalogCourseCard::buildDetails()
{
    m_details = new QWidget(this);
    auto* column = new QVBoxLayout(m_details);
    column->setContentsMargins(detailsIndent, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(TypeScale::divider(m_details));

    auto* description = new QVBoxLayout;
    description->setSpacing(6);
    auto* heading = textLabel(m_details, calloutScale);
    scaleFont(heading, 1.0, QFont::DemiBold);
    heading->setText(QStringLiteral("Description"));
    m_description = wrappingLabel(m_details, calloutScale);
    // The description can be selected and copied but not edited.
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    description->addWidget(heading);
    description->addWidget(m_description);
    column->addLayout(description);

    m_chips = new QWidget(m_details);
    // Chips wrap onto new lines with 6 pixels between them in both directions.
    m_chipLayout = new FlowLayout(6, 6, m_chips);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);

    m_notes = wrappingLabel(m_details, captionScale);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_notes);

    auto* history = new QVBoxLayout;
    history->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    auto* historyHeading = textLabel(m_details, calloutScale);
    scaleFont(historyHeading, 1.0, QFont::DemiBold);
    historyHeading->setText(QStringLiteral("Instruction history"));
    m_addTerm = new QPushButton(QStringLiteral("Add term"), m_details);
    m_addTerm->setFlat(true);
    m_addTerm->setAutoDefault(false);
    m_addTerm->setIcon(Symbol::icon(u"plus", palette().color(QPalette::ButtonText)));
    connect(m_addTerm, &QPushButton::clicked, this, &CatalogCourseCard::addOfferingRequested);
    titleRow->addWidget(historyHeading);
    titleRow->addStretch(1);
    titleRow->addWidget(m_addTerm);
    history->addLayout(titleRow);

    m_noTerms = wrappingLabel(m_details, calloutScale, true);
    m_noTerms->setText(QStringLiteral("No terms recorded yet. Add each term the course was taught, with its "
                                      "section, instructor, and syllabus."));
    history->addWidget(m_noTerms);

    m_grid = new QWidget(m_details);
    auto* grid = new QVBoxLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    auto* headings = new QHBoxLayout;
    headings->setSpacing(CatalogOfferingRow::columnSpacing);
    const auto columnHeading = [this](const QString& text, int width) {
        QLabel* l = textLabel(m_grid, captionScale, true);
        scaleFont(l, 1.0, QFont::DemiBold);
        l->setText(text);
        if (width > 0)
            l->setFixedWidth(width);
        return l;
    };
    // Fixed widths come from CatalogOfferingRow's constants, so each heading sits over its column
    // in every row.
    headings->addWidget(columnHeading(QStringLiteral("Term"), CatalogOfferingRow::termWidth + 4 + 16));
    headings->addWidget(columnHeading(QStringLiteral("Section"), CatalogOfferingRow::sectionWidth));
    QLabel* instructor = columnHeading(QStringLiteral("Instructor"), 0);
    QLabel* syllabus = columnHeading(QStringLiteral("Syllabus"), 0);
    // Instructor and Syllabus get no fixed width. With stretch 1 each, they divide what is left
    // the same way the rows do.
    CatalogOfferingRow::shareSpareWidth(instructor, syllabus);
    headings->addWidget(instructor, 1);
    headings->addWidget(syllabus, 1);
    // Leaves empty space where each row has its delete button, so the headings do not run into
    // that column.
    headings->addSpacing(CatalogOfferingRow::deleteWidth + 8);
    grid->addLayout(headings);
    grid->addWidget(TypeScale::divider(m_grid));
    // Holds one RevealFrame per row, never the rows themselves. rows(), placeRows() and the
    // placeholder all rely on this.
    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setSpacing(8);
    grid->addLayout(m_rowLayout);
    history->addWidget(m_grid);
    column->addLayout(history);
    return m_details;
}

void CatalogCourseCard::setExpanded(bool expanded, bool animated)
{
    // Repeated calls do nothing, which also avoids restarting an animation already running.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // The details stay reachable while they shrink away; the focus goes back to the header.
    if (!expanded && m_details->isAncestorOf(QApplication::focusWidget()))
        m_header->setFocus();
    // Refreshing before appear() means the details are filled before they start growing in. When
    // collapsing, refresh() updates only the chevron and the preview.
    refresh();
    if (expanded)
        m_detailsFrame->appear(animated);
    else
        m_detailsFrame->disappear(animated);
}

void CatalogCourseCard::refresh(bool animated)
{
    // For a deleted course nothing is updated, and the widgets keep their last values.
    if (m_course.isDeleted())
        return;
    m_code->setText(m_course.courseCode());
    m_title->setText(m_course.courseTitle());
    m_credits->setText(InstructionHistory::creditsLine(m_course.credits()));
    m_campus->setText(m_course.campusLabel());
    // The modality badge is hidden when the course has no modality. Its text is set only when a
    // modality exists.
    m_modality->setVisible(m_course.modality().has_value());
    if (m_course.modality())
        m_modality->setText(::title(*m_course.modality()));
    m_year->setText(m_course.catalogYear());
    // Screen readers hear code and title, for example "BIO 101 General Biology". The description
    // and the tooltip follow the current expanded state.
    m_header->setAccessibleName(m_course.courseCode() + u' ' + m_course.courseTitle());
    m_header->setAccessibleDescription(m_expanded ? QStringLiteral("Collapses the course details")
                                                  : QStringLiteral("Expands the course details"));
    m_header->setToolTip(m_header->accessibleDescription());
    updateChevron();

    const QString description = m_course.courseDescription();
    m_preview->setFullText(description);
    // The preview shows only while collapsed, and only when there is a description.
    m_preview->setVisible(!m_expanded && !description.isEmpty());
    // Collapsing details keep what they showed while they shrink away.
    if (!m_expanded)
        return;

    m_description->setText(description.isEmpty() ? QStringLiteral("No description recorded.") : description);
    // The "No description recorded." placeholder is drawn in the secondary colour. Real text goes
    // back to the normal colour.
    setSecondary(m_description, description.isEmpty());

    const QStringList names = InstructionHistory::groupNames(m_course);
    // Chips are rebuilt only when the list of names changes, so an ordinary refresh keeps the
    // existing chip widgets.
    if (names != m_chipNames) {
        m_chipNames = names;
        while (QLayoutItem* item = m_chipLayout->takeAt(0)) {
            // Each item is taken out of the layout, then its widget and the item are both deleted.
            delete item->widget();
            delete item;
        }
        for (const QString& name : names) {
            auto* chip = new GroupChip(name, m_chips);
            m_chipLayout->addWidget(chip);
            // Makes each chip added to the already shown container visible.
            chip->show();
        }
    }
    m_chips->setVisible(!names.isEmpty());

    m_notes->setText(displayText(m_course.notes()));
    QPalette notes = m_notes->palette();
    // The notes colour is set again on every refresh from the current theme.
    notes.setColor(QPalette::WindowText, Theme::berry.resolve(this));
    m_notes->setPalette(notes);
    // Visibility depends on the raw notes being non-empty, not on the displayText result.
    m_notes->setVisible(!m_course.notes().isEmpty());

    // Rows come and go with a motion only where the advisor sees them: not while the details
    // themselves are moving in.
    refreshRows(animated && m_detailsFrame->isVisible() && !m_detailsFrame->isAnimating());
}

namespace {

RevealFrame* holderOf(const QWidget* row)
{
    return row ? qobject_cast<RevealFrame*>(row->parentWidget()) : nullptr;
}

} // namespace

void CatalogCourseCard::refreshRows(bool animated)
{
    // Worked case: offerings are C, B, A and m_rows holds A, B, D. A and B are taken out of m_rows
    // and reused. C gets a new row. D is still left in m_rows after the loop, so it is the row of
    // a deleted term.
    const QList<CourseOffering*> offerings = InstructionHistory::sortedOfferings(m_course);
    QHash<QUuid, CatalogOfferingRow*> kept;
    QList<QWidget*> holders;
    QList<RevealFrame*> added;
    for (CourseOffering* offering : offerings) {
        // take() removes the entry, so what remains in m_rows after the loop is exactly the rows
        // whose offering is gone.
        CatalogOfferingRow* r = m_rows.take(offering->id());
        if (!r) {
            r = new CatalogOfferingRow(*offering, m_grid);
            connect(r, &CatalogOfferingRow::commitRequested, this, &CatalogCourseCard::commitRequested);
            connect(r, &CatalogOfferingRow::uploadSyllabusRequested, this,
                    &CatalogCourseCard::uploadSyllabusRequested);
            connect(r, &CatalogOfferingRow::openSyllabusRequested, this,
                    &CatalogCourseCard::openSyllabusRequested);
            connect(r, &CatalogOfferingRow::removeSyllabusRequested, this,
                    &CatalogCourseCard::removeSyllabusRequested);
            connect(r, &CatalogOfferingRow::deleteRequested, this,
                    &CatalogCourseCard::deleteOfferingRequested);
            // The holder becomes the row's parent. holderOf() later finds it through
            // parentWidget().
            auto* holder = new RevealFrame(r, m_grid);
            // Starts hidden, so appear() below can grow it in from nothing.
            holder->disappear(false);
            // Gone at the end of its way out (the term was deleted): out of the grid, then freed.
            connect(holder, &RevealFrame::disappeared, holder, [this, holder] {
                m_rowLayout->removeWidget(holder);
                holder->deleteLater();
                updateHistoryPlaceholder();
            });
            added.append(holder);
        }
        kept.insert(offering->id(), r);
        // Order follows sortedOfferings, newest first. placeRows uses this order.
        holders.append(holderOf(r));
    }
    // Rows of terms deleted meanwhile go; a focus inside one moves to "Add term". A row on its
    // way out takes no input: its term is gone.
    for (CatalogOfferingRow* gone : std::as_const(m_rows)) {
        if (gone->isAncestorOf(QApplication::focusWidget()))
            m_addTerm->setFocus();
        gone->setEnabled(false);
        // Each leftover row's holder shrinks away and is freed only by the disappeared handler
        // above.
        holderOf(gone)->disappear(animated);
    }
    m_rows = kept;
    placeRows(holders);
    // Runs after placement, so every kept row shows its offering's current values, including rows
    // created just now.
    for (CatalogOfferingRow* r : std::as_const(m_rows))
        r->refresh();
    // New holders are already in their places in the layout before they start growing in.
    for (RevealFrame* holder : std::as_const(added))
        holder->appear(animated);
    // Counts holders that are still shrinking, so the grid stays up until the last one has gone.
    updateHistoryPlaceholder();
}

void CatalogCourseCard::placeRows(const QList<QWidget*>& kept)
{
    // Kept rows take the places in the order given; rows on their way out keep the place they
    // had. Moving a row within the layout keeps its widgets, and so the focus and the cursor.
    QList<QWidget*> order;
    qsizetype next = 0;
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        // A holder already shrinking away keeps its index. Every other slot is filled with the
        // next kept holder.
        auto* holder = qobject_cast<RevealFrame*>(m_rowLayout->itemAt(i)->widget());
        if (holder && holder->isDisappearing())
            order.append(holder);
        else if (next < kept.size())
            order.append(kept.at(next++));
    }
    // Worked case: the layout is [A, B] and kept is [N, A, B]. The loop gives [N, A] and this step
    // appends B. Inserting N at index 0 then puts A and B at 1 and 2, so they are not moved.
    while (next < kept.size())
        order.append(kept.at(next++));
    for (int i = 0; i < order.size(); ++i) {
        // Only holders that are out of place are removed and inserted again. A holder new to the
        // layout has indexOf -1, so it is always inserted.
        if (m_rowLayout->indexOf(order.at(i)) != i) {
            m_rowLayout->removeWidget(order.at(i));
            m_rowLayout->insertWidget(i, order.at(i));
        }
    }
}

void CatalogCourseCard::updateHistoryPlaceholder()
{
    // The grid stays while the last row shrinks away; the sentence takes its place after.
    const bool anyRow = m_rowLayout->count() > 0;
    m_noTerms->setVisible(!anyRow);
    m_grid->setVisible(anyRow);
}

void CatalogCourseCard::updateChevron()
{
    // The chevron is drawn in the secondary colour and rendered at the device pixel ratio so it
    // stays sharp on high-density screens.
    const QColor color = Theme::secondary(palette());
    m_chevron->setPixmap(Symbol::icon(m_expanded ? u"chevron.down" : u"chevron.right", color)
                             .pixmap(QSize(12, 12), devicePixelRatioF()));
}

// isVisibleTo(this) checks visibility relative to the card, so these accessors give the right
// answer even when the card itself is not shown on screen.
StatusBadge* CatalogCourseCard::modalityBadge() const
{
    return m_modality->isVisibleTo(this) ? m_modality : nullptr;
}

LineLimitedLabel* CatalogCourseCard::descriptionPreview() const
{
    return m_preview->isVisibleTo(this) ? m_preview : nullptr;
}

QStringList CatalogCourseCard::groupChips() const
{
    return m_chips->isVisibleTo(this) ? m_chipNames : QStringList();
}

QLabel* CatalogCourseCard::notesLabel() const
{
    return m_notes->isVisibleTo(this) ? m_notes : nullptr;
}

QLabel* CatalogCourseCard::noTermsLabel() const
{
    return m_noTerms->isVisibleTo(this) ? m_noTerms : nullptr;
}

QList<CatalogOfferingRow*> CatalogCourseCard::rows() const
{
    QList<CatalogOfferingRow*> out;
    // Holders shrinking away are skipped, so the result lists only rows of terms that still exist,
    // in their display order.
    for (int i = 0; i < m_rowLayout->count(); ++i) {
        auto* holder = qobject_cast<RevealFrame*>(m_rowLayout->itemAt(i)->widget());
        if (holder && !holder->isDisappearing())
            out.append(qobject_cast<CatalogOfferingRow*>(holder->content()));
    }
    return out;
}

void CatalogCourseCard::changeEvent(QEvent* event)
{
    SurfaceCard::changeEvent(event);
    // The chevron and the plus icon are pixmaps drawn in palette colours, so they are redrawn when
    // the palette changes. The m_chevron check skips a change that arrives before buildHeader has
    // created the widgets.
    if (event->type() == QEvent::PaletteChange && m_chevron) {
        updateChevron();
        m_addTerm->setIcon(Symbol::icon(u"plus", palette().color(QPalette::ButtonText)));
    }
}
