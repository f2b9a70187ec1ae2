#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// Typed readers and writers of the user settings (QSettings, organisation and application "Orvane").
// Every reader falls back to the documented default when the key is missing or its value is malformed;
// no reader rewrites what is stored.
namespace AppSettings {

inline constexpr char kAdvisorName[] = "advisorName";
inline constexpr char kAcademicCalendarURL[] = "academicCalendarURL";
inline constexpr char kContactThresholdMonths[] = "contactThresholdMonths";
inline constexpr char kGlobalQuickAddHotKeyEnabled[] = "globalQuickAddHotKeyEnabled";
inline constexpr char kGlobalQuickAddHotKeyCode[] = "globalQuickAddHotKeyCode";
inline constexpr char kGlobalQuickAddHotKeyModifiers[] = "globalQuickAddHotKeyModifiers";
inline constexpr char kHasSeenFeatureTour[] = "hasSeenFeatureTour";
inline constexpr char kUpdateFeedURL[] = "updateFeedURL";
inline constexpr char kUpdateAutomaticallyChecks[] = "updateAutomaticallyChecks";
inline constexpr char kUpdateAutomaticallyDownloads[] = "updateAutomaticallyDownloads";
inline constexpr char kUpdateLastCheck[] = "updateLastCheck";
inline constexpr char kMainWindowGeometry[] = "mainWindowGeometry";

inline constexpr int kDefaultContactThresholdMonths = 3;
inline constexpr int kMinContactThresholdMonths = 1;
inline constexpr int kMaxContactThresholdMonths = 6;
inline constexpr quint32 kDefaultHotKeyCode = 34;
inline constexpr quint32 kDefaultHotKeyModifiers = 6400;

// The registrar's academic-calendar page.
QString defaultAcademicCalendarURL();

QString advisorName();
void setAdvisorName(const QString& name);

// The calendar address exactly as stored (the settings tab stores what is typed).
QString academicCalendarURL();
void setAcademicCalendarURL(const QString& address);
// The stored calendar address when it is a valid https address; nothing for any other scheme
// or a malformed address.
std::optional<QUrl> academicCalendarHttpsURL();
bool isHttpsAddress(const QString& address);

// Months without qualifying contact before a student is overdue: 3 when the stored value is missing,
// not an integer or outside 1 to 6.
int contactThresholdMonths();
// The stored value when it is an integer (in or out of range), for the picker that never rewrites it.
std::optional<qint64> storedContactThresholdMonths();
void setContactThresholdMonths(int months);
// "1 month", "2 months" … "6 months".
QString contactThresholdLabel(int months);

bool globalQuickAddHotKeyEnabled();
void setGlobalQuickAddHotKeyEnabled(bool enabled);
// Stored key code and modifier mask; 34 and 6400 when missing, not an integer or outside 0 to 2^32-1.
quint32 globalQuickAddHotKeyCode();
quint32 globalQuickAddHotKeyModifiers();
void setGlobalQuickAddHotKey(quint32 keyCode, quint32 modifiers);

bool hasSeenFeatureTour();
void setHasSeenFeatureTour(bool seen);

// The main window's last size and place, as QWidget::saveGeometry() writes it; empty when none
// is stored or the stored value is not such data.
QByteArray mainWindowGeometry();
void setMainWindowGeometry(const QByteArray& geometry);

// The update feed's address as stored (any scheme: the checker refuses all but https), or
// defaultUpdateFeedURL() when none is stored.
QString defaultUpdateFeedURL();
QUrl updateFeedURL();
// The update service's two switches (off unless stored) and when its last check started.
bool updateAutomaticallyChecks();
void setUpdateAutomaticallyChecks(bool on);
bool updateAutomaticallyDownloads();
void setUpdateAutomaticallyDownloads(bool on);
QDateTime updateLastCheck();
void setUpdateLastCheck(const QDateTime& when);

// Low-level typed reads shared with other settings owners: the value under key when it has the type
// (also as the text an ini file keeps), otherwise nothing.
std::optional<bool> readBool(const char* key);
std::optional<qint64> readInteger(const char* key);

} // namespace AppSettings
