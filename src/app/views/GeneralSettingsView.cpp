#include "app/views/GeneralSettingsView.h"

#include "app/AppSettings.h"
#include "app/GlobalQuickAddHotKey.h"
#include "app/views/QuickAddShortcutSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* hint(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QGroupBox* section(const QString& title, QVBoxLayout* into)
{
    auto* box = new QGroupBox(title);
    into->addWidget(box);
    return box;
}

} // namespace

GeneralSettingsView::GeneralSettingsView(GlobalQuickAddHotKey* hotKey, QWidget* parent)
    : QWidget(parent)
    , m_advisorName(new QLineEdit(AppSettings::advisorName()))
    , m_calendarURL(new QLineEdit(AppSettings::academicCalendarURL()))
    , m_threshold(new QComboBox)
    , m_quickAdd(new QuickAddShortcutSection(hotKey ? *hotKey : GlobalQuickAddHotKey::shared()))
{
    setMinimumWidth(480);
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);

    auto* advisor = new QFormLayout(section(QStringLiteral("Advisor"), sections));
    advisor->addRow(QStringLiteral("Advisor name"), m_advisorName);
    advisor->addRow(hint(QStringLiteral("Recorded with bulk messages you log.")));
    connect(m_advisorName, &QLineEdit::textEdited, this,
            [](const QString& text) { AppSettings::setAdvisorName(text); });

    auto* calendar = new QFormLayout(section(QStringLiteral("Academic Calendar"), sections));
    calendar->addRow(QStringLiteral("Official calendar URL"), m_calendarURL);
    calendar->addRow(
        hint(QStringLiteral("Halvern's university-wide calendar includes Canadian and American dates.")));
    // Stored as typed; the calendar import refuses an address that is not https.
    connect(m_calendarURL, &QLineEdit::textEdited, this,
            [](const QString& text) { AppSettings::setAcademicCalendarURL(text); });

    auto* monitoring = new QFormLayout(section(QStringLiteral("Contact Monitoring"), sections));
    for (int months = AppSettings::kMinContactThresholdMonths;
         months <= AppSettings::kMaxContactThresholdMonths; ++months)
        m_threshold->addItem(AppSettings::contactThresholdLabel(months), months);
    // A stored value outside the six choices shows no choice and stays stored until one is picked.
    const qint64 stored =
        AppSettings::storedContactThresholdMonths().value_or(AppSettings::kDefaultContactThresholdMonths);
    const bool offered = stored >= AppSettings::kMinContactThresholdMonths &&
                         stored <= AppSettings::kMaxContactThresholdMonths;
    m_threshold->setCurrentIndex(offered ? m_threshold->findData(int(stored)) : -1);
    monitoring->addRow(QStringLiteral("Overdue after"), m_threshold);
    monitoring->addRow(hint(QStringLiteral(
        "A student with no qualifying contact for longer than this is flagged for a check-in.")));
    connect(m_threshold, &QComboBox::activated, this, [this](int index) {
        AppSettings::setContactThresholdMonths(m_threshold->itemData(index).toInt());
    });

    auto* quickAdd = new QVBoxLayout(section(QStringLiteral("Quick Add"), sections));
    quickAdd->addWidget(m_quickAdd);

    auto* tour = new QVBoxLayout(section(QStringLiteral("Feature Tour"), sections));
    auto* replay = new QPushButton(QIcon::fromTheme(QStringLiteral("help-about")),
                                   QStringLiteral("Replay feature tour…"));
    tour->addWidget(replay, 0, Qt::AlignLeft);
    tour->addWidget(hint(QStringLiteral("Reopen the guided walkthrough of each screen.")));
    connect(replay, &QPushButton::clicked, this, &GeneralSettingsView::featureTourRequested);

    sections->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}
