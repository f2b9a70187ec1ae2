#pragma once

// One dated entry of the university's academic calendar as the advisor keeps it, its labels, and the
// saved list of them. The saved list is not in the store: it is one compact JSON array kept in the
// user settings under "academicCalendarEvents" (the backup bundle's "academic_calendar.json" holds the
// same array).

#include "model/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct AcademicEvent {
    QUuid id;
    QDateTime date; // a day read from a calendar is its local start of day
    QString title;
    bool selected = false;
    QString sourceURL; // empty when the calendar came from a chosen file
    std::optional<QString> originalTitle;
    std::optional<QDateTime> originalDate;

    // A freshly read date: a new id, selected when its title names a key date, no originals.
    static AcademicEvent fresh(const QDateTime& date, const QString& title, const QString& sourceURL);

    // "Add/drop", "Withdrawal", "Registration", "Graduation", "Holiday or break", "Term dates" or "Other".
    QString category() const;
    // "Canada", "United States" or "All regions".
    QString region() const;
    // Whether a freshly imported date with this title starts selected.
    static bool isKeyDate(const QString& title);

    // Earlier first; equal dates keep their order.
    static void sortByDate(QList<AcademicEvent>& events);

    // The compact JSON array of the saved list and the backup file.
    static QByteArray encodeList(const QList<AcademicEvent>& events);
    // The list in a JSON array, or nothing when any element is unreadable (a list reads only whole).
    static std::optional<QList<AcademicEvent>> decodeList(const QByteArray& json);

    // The saved list; empty when nothing is saved or the stored value cannot be read.
    static QList<AcademicEvent> loadSaved();
    // Replaces the saved list with events, in their order. On failure the stored list stays as it was
    // and the error's text is returned.
    static Result<void, QString> saveAll(const QList<AcademicEvent>& events);

    friend bool operator==(const AcademicEvent& a, const AcademicEvent& b) = default;
};

size_t qHash(const AcademicEvent& event, size_t seed = 0) noexcept;
