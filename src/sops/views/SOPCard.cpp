/*
 * Builds one procedure's card from a snapshot of the record's values: a header row with title,
 * last-updated date, an Open button only when the record resolves to a URL, and Edit; then the
 * description if it is not empty; then numbered steps under a toggle, hidden at first. The card
 * keeps only the record's id and reports clicks through openRequested, editRequested and
 * stepsExpandedChanged for the screen to act on. applyColours() derives the secondary text colour
 * and the chevron from the current palette and runs at construction, on every expand or collapse,
 * and on each palette change.
 */
#include "sops/views/SOPCard.h"

#include "model/ProgramSOP.h"
#include "model/TextRules.h"
#include "sops/ProgramSOPValues.h"
#include "ui/ControlIdentity.h"
#include "ui/DisplayText.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain-text format shows stored text literally, so markup in a record is not rendered; the label
// is mouse-selectable and wraps, and its font is scaled only when scale is not 1.
QLabel* selectableLabel(const QString& text, qreal scale, QWidget* parent)
{
    auto* label = new QLabel(displayText(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    if (scale != 1.0) {
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * scale);
        label->setFont(f);
    }
    return label;
}

// The colour comes from the palette passed in, which callers take from the card so every label
// matches the card's current theme.
void setSecondary(QLabel* label, const QPalette& from)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Theme::secondary(from));
    label->setPalette(pal);
}

// Shared font scale for the description, step numbers and step texts.
constexpr qreal calloutScale = 0.95;

} // namespace

SOPCard::SOPCard(const ProgramSOP& sop, QWidget* parent)
    : SurfaceCard(std::nullopt, std::nullopt, 16, parent)
    , m_id(sop.id())
{
    setObjectName(QStringLiteral("sopCard"));
    markRecord(this, m_id);
    contentLayout()->setSpacing(8);

    // 1. Title and date, then Open and Edit.
    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    m_title = selectableLabel(sop.title(), 1.0, top);
    QFont headline = m_title->font();
    // Title is 8% larger and bold, e.g. a 13 pt base font becomes 14.04 pt.
    headline.setPointSizeF(headline.pointSizeF() * 1.08);
    headline.setBold(true);
    m_title->setFont(headline);
    // The date line is drawn at 0.85 of the base size and is coloured secondary by applyColours().
    m_lastUpdated = selectableLabel(
        QStringLiteral("Last updated ") + abbreviatedDateText(sop.lastUpdated().date()), 0.85, top);
    names->addWidget(m_title);
    names->addWidget(m_lastUpdated);
    topRow->addLayout(names, 1);
    // Open appears only when resolvedURL yields a value; its tooltip shows the URL text as stored,
    // not the resolved form.
    if (ProgramSOPValues::resolvedURL(sop)) {
        m_open = new QPushButton(QStringLiteral("Open"), top);
        // These object names let ProgramSOPsView find the same control on a rebuilt card and give
        // focus back to it.
        m_open->setObjectName(QStringLiteral("sopOpen"));
        m_open->setToolTip(sop.url());
        // autoDefault off keeps these buttons from becoming default buttons that Enter would
        // press.
        m_open->setAutoDefault(false);
        connect(m_open, &QPushButton::clicked, this, &SOPCard::openRequested);
        topRow->addWidget(m_open, 0, Qt::AlignTop);
    }
    m_edit = new QPushButton(QStringLiteral("Edit"), top);
    m_edit->setObjectName(QStringLiteral("sopEdit"));
    m_edit->setFlat(true);
    m_edit->setAutoDefault(false);
    // The title in the accessible name tells the many Edit buttons in the list apart.
    m_edit->setAccessibleName(QStringLiteral("Edit ") + sop.title());
    connect(m_edit, &QPushButton::clicked, this, &SOPCard::editRequested);
    topRow->addWidget(m_edit, 0, Qt::AlignTop);
    addContent(top);

    // 2. The description.
    if (!sop.summary().isEmpty()) {
        m_summary = selectableLabel(sop.summary(), calloutScale, this);
        addContent(m_summary);
    }

    // 3. The steps, collapsed at first.
    const QStringList steps = ProgramSOPValues::steps(sop);
    if (!steps.isEmpty()) {
        auto* group = new QWidget(this);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(4);
        m_stepsToggle = new QToolButton(group);
        m_stepsToggle->setObjectName(QStringLiteral("sopSteps"));
        m_stepsToggle->setText(QStringLiteral("Steps"));
        m_stepsToggle->setAutoRaise(true);
        // StrongFocus lets the toggle take focus by Tab as well as by click.
        m_stepsToggle->setFocusPolicy(Qt::StrongFocus);
        m_stepsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        groupLayout->addWidget(m_stepsToggle, 0, Qt::AlignLeft);

        m_stepsBody = new QWidget(group);
        auto* grid = new QGridLayout(m_stepsBody);
        grid->setContentsMargins(6, 0, 0, 0);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(4);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            // Numbers start at 1 and do not wrap, so "10." never breaks across lines.
            auto* number = selectableLabel(QString::number(i + 1) + u'.', calloutScale, m_stepsBody);
            number->setWordWrap(false);
            number->setAlignment(Qt::AlignRight | Qt::AlignTop);
            auto* text = selectableLabel(steps.at(i), calloutScale, m_stepsBody);
            text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(number, int(i), 0, Qt::AlignTop);
            grid->addWidget(text, int(i), 1);
            m_stepNumbers.append(number);
            m_stepTexts.append(text);
        }
        grid->setColumnStretch(1, 1);
        // The numbers share one right-aligned column as wide as the widest of them, so the step
        // texts line up.
        if (!m_stepNumbers.isEmpty()) {
            // Width is measured on a string of zeros as long as the step count's digits plus a
            // dot: 12 steps measure "00.", 7 steps measure "0.".
            const QFontMetrics metrics(m_stepNumbers.constFirst()->font());
            grid->setColumnMinimumWidth(
                0, metrics.horizontalAdvance(QString(QString::number(steps.size()).size(), u'0') + u'.'));
        }
        // Starts collapsed, and the accessible description matches the hidden body.
        m_stepsBody->hide();
        m_stepsToggle->setAccessibleDescription(QStringLiteral("Collapsed"));
        groupLayout->addWidget(m_stepsBody);
        connect(m_stepsToggle, &QToolButton::clicked, this, [this] { setStepsExpanded(!stepsExpanded()); });
        addContent(group);
    }
    applyColours();
}

QStringList SOPCard::shownSteps() const
{
    QStringList out;
    for (const QLabel* label : m_stepTexts)
        out << label->text();
    return out;
}

QStringList SOPCard::shownStepNumbers() const
{
    QStringList out;
    for (const QLabel* label : m_stepNumbers)
        out << label->text();
    return out;
}

bool SOPCard::stepsExpanded() const
{
    // isVisibleTo(this) answers for the body alone, so the result holds while the card itself is
    // hidden or not yet shown, as during refresh() before the card is laid out.
    return m_stepsBody && m_stepsBody->isVisibleTo(this);
}

void SOPCard::setStepsExpanded(bool expanded)
{
    // Returns early when there are no steps or the state is unchanged, so stepsExpandedChanged
    // fires only on a real change.
    if (!m_stepsBody || stepsExpanded() == expanded)
        return;
    m_stepsBody->setVisible(expanded);
    m_stepsToggle->setAccessibleDescription(expanded ? QStringLiteral("Expanded")
                                                     : QStringLiteral("Collapsed"));
    // The chevron depends on the new state, so colours and icon are rebuilt after the body's
    // visibility changes.
    applyColours();
    emit stepsExpandedChanged(expanded);
}

void SOPCard::changeEvent(QEvent* event)
{
    // A palette change, such as a switch between light and dark, recolours the secondary labels
    // and the chevron before the base class handles the event.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    SurfaceCard::changeEvent(event);
}

void SOPCard::applyColours()
{
    const QPalette current = palette();
    setSecondary(m_lastUpdated, current);
    if (m_summary)
        setSecondary(m_summary, current);
    for (QLabel* number : std::as_const(m_stepNumbers))
        setSecondary(number, current);
    if (m_stepsToggle) {
        const QString symbol =
            stepsExpanded() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
        m_stepsToggle->setIcon(Symbol::icon(symbol, Theme::secondary(current)));
        // The chevron is drawn at 12 by 12 pixels whatever the style's default icon size.
        m_stepsToggle->setIconSize(QSize(12, 12));
    }
}
