#pragma once

// Classification of a student's free-text status, and the status facet of student lists.

#include <QHashFunctions>
#include <QString>
#include <QStringView>

// The five-way class of a status text; a plain result, never stored, no title.
enum class StudentStatusCategory { enrolled, graduated, withdrawn, other, blank };

// Trims whitespace and newlines from both ends and lower-cases; then: empty → blank; "enrolled",
// "active" or "currently enrolled" → enrolled; "graduated" → graduated; "withdrew" or
// "withdrawn" → withdrawn; anything else → other. Inner spacing is not normalised
// ("currently  enrolled" with two spaces is other).
StudentStatusCategory studentStatusCategory(QStringView status);

// The status facet of the student directory and the dashboard: currentlyEnrolled (the default),
// all, or status with one exact text. Screens give the cases their labels.
class StudentStatusFilter {
public:
    enum class Kind { currentlyEnrolled, all, status };

    StudentStatusFilter() = default;
    static StudentStatusFilter currentlyEnrolled()
    {
        return StudentStatusFilter(Kind::currentlyEnrolled, {});
    }
    static StudentStatusFilter all() { return StudentStatusFilter(Kind::all, {}); }
    // Students whose status equals text exactly (same case, no trimming); the empty text selects
    // students whose status is exactly empty.
    static StudentStatusFilter status(const QString& text) { return StudentStatusFilter(Kind::status, text); }

    Kind kind() const { return m_kind; }
    // The exact text of a status filter; empty for the other kinds.
    const QString& statusText() const { return m_text; }

    // Whether a student with this stored studentStatus passes the facet.
    bool matches(QStringView studentStatus) const;

    friend bool operator==(const StudentStatusFilter&, const StudentStatusFilter&) = default;
    friend size_t qHash(const StudentStatusFilter& filter, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, int(filter.m_kind), filter.m_text);
    }

private:
    StudentStatusFilter(Kind kind, const QString& text)
        : m_kind(kind)
        , m_text(text)
    {}

    Kind m_kind = Kind::currentlyEnrolled;
    QString m_text;
};
