#include "app/views/GeneralSettingsView.h"

#include "app/GlobalQuickAddHotKey.h"
#include "app/views/QuickAddShortcutSection.h"
#include "shell/AppSettings.h"

#include "app/views/SettingsSection.h"
#include "ui/PageColumn.h"
#include "ui/Symbol.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

GeneralSettingsView::GeneralSettingsView(GlobalQuickAddHotKey* hotKey, QWidget* parent)
    : QWidget(parent)
    , m_advisorName(new QLineEdit(AppSettings::advisorName()))
    , m_calendarURL(new QLineEdit(AppSettings::academicCalendarURL()))
    , m_threshold(new QComboBox)
    , m_quickAdd(new QuickAddShortcutSection(hotKey ? *hotKey : GlobalQuickAddHotKey::shared()))
{
    setMinimumWidth(480);
    const PageColumn page = PageColumn::make();
    page.layout->setContentsMargins(20, 18, 20, 20);
    page.layout->setSpacing(14);

    auto* advisor = new SettingsSection(QStringLiteral("Advisor"));
    advisor->addRow(QStringLiteral("Advisor name"), m_advisorName);
    advisor->addCaption(QStringLiteral("Recorded with bulk messages you log."));
    connect(m_advisorName, &QLineEdit::textEdited, this,
            [](const QString& text) { AppSettings::setAdvisorName(text); });

    auto* calendar = new SettingsSection(QStringLiteral("Academic Calendar"));
    calendar->addRow(QStringLiteral("Official calendar URL"), m_calendarURL);
    calendar->addCaption(
        QStringLiteral("Halvern's university-wide calendar includes Canadian and American dates."));
    // Stored as typed; the calendar import refuses an address that is not https.
    connect(m_calendarURL, &QLineEdit::textEdited, this,
            [](const QString& text) { AppSettings::setAcademicCalendarURL(text); });

    auto* monitoring = new SettingsSection(QStringLiteral("Contact Monitoring"));
    for (int months = AppSettings::kMinContactThresholdMonths;
         months <= AppSettings::kMaxContactThresholdMonths; ++months)
        m_threshold->addItem(AppSettings::contactThresholdLabel(months), months);
    // A stored value outside the six choices shows no choice and stays stored until one is picked.
    const qint64 stored =
        AppSettings::storedContactThresholdMonths().value_or(AppSettings::kDefaultContactThresholdMonths);
    const bool offered = stored >= AppSettings::kMinContactThresholdMonths &&
                         stored <= AppSettings::kMaxContactThresholdMonths;
    m_threshold->setCurrentIndex(offered ? m_threshold->findData(int(stored)) : -1);
    m_threshold->setMinimumWidth(140);
    monitoring->addRow(QStringLiteral("Overdue after"), m_threshold, Qt::AlignLeft);
    monitoring->addCaption(QStringLiteral(
        "A student with no qualifying contact for longer than this is flagged for a check-in."));
    connect(m_threshold, &QComboBox::activated, this, [this](int index) {
        AppSettings::setContactThresholdMonths(m_threshold->itemData(index).toInt());
    });

    auto* quickAdd = new SettingsSection(QStringLiteral("Quick Add"));
    quickAdd->contentLayout()->addWidget(m_quickAdd);

    auto* tour = new SettingsSection(QStringLiteral("Feature Tour"));
    auto* replay =
        new QPushButton(Symbol::icon(u"questionmark.circle", palette().color(QPalette::ButtonText)),
                        QStringLiteral("Replay feature tour…"));
    tour->addField(replay, Qt::AlignLeft);
    tour->addCaption(QStringLiteral("Reopen the guided walkthrough of each screen."));
    connect(replay, &QPushButton::clicked, this, &GeneralSettingsView::featureTourRequested);

    // One label column for every section, so that fields, captions and the recorder line up.
    const QList<SettingsSection*> sections{advisor, calendar, monitoring, quickAdd, tour};
    int labelWidth = m_quickAdd->labelWidthHint();
    for (SettingsSection* section : sections)
        labelWidth = std::max(labelWidth, section->labelWidthHint());
    for (SettingsSection* section : sections) {
        section->setLabelWidth(labelWidth);
        page.layout->addWidget(section);
    }
    m_quickAdd->setLabelWidth(labelWidth);

    // The page goes into its scroller once it is filled, so it is laid out at its full size at once.
    PageColumn::showIn(this, page.page);
    // A form: its controls take the keyboard, so the scroller around them is no (invisible) Tab stop.
    findChild<QScrollArea*>()->setFocusPolicy(Qt::NoFocus);
    m_page = page.page;
}

QSize GeneralSettingsView::sizeHint() const
{
    // Tall enough to show the whole page without scrolling.
    return m_page->sizeHint().grownBy({0, 0, style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0});
}
