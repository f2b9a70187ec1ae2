#pragma once

// The reader of Halvern's unofficial transcript as text (a PDF's page texts joined by line feeds,
// or text pasted by the advisor): the student's name, the programme, the courses by section and a
// warning for every course line that could not be read. Pure functions of their arguments: they
// read no records, write nothing and never fail.
//
// The transcript is read one line at a time. Section headings switch between the header area
// (before the first heading), transfer credit, institution credit, courses in progress and the
// totals; "Term:"/"Period:" lines and "TransferFrom:" lines set the term and the transfer
// institution in force; a course line starts with a subject word and a course number and may run
// on over the following lines until the next heading, term, institution, noise or course line.

#include "model/Decimal.h"
#include "model/Enums.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One course read from the transcript.
struct ParsedTranscriptCourse {
    QUuid id;        // fresh for every course read
    QString subject; // 2 to 5 capital letters, as written
    QString number;  // 3 to 5 digits and an optional capital letter, as written
    QString title;   // the title words joined by single spaces; may be empty
    // "Transfer" for transfer credit; otherwise the last term line's term before the course
    // line ended, or empty.
    QString term;
    Decimal credits;
    QString grade; // upper-cased; empty in progress and where the line has none
    CourseAttemptStatus status = CourseAttemptStatus::completed; // never planned
    QString sourceInstitution; // transfer credit only: the last "TransferFrom:" institution
    QString notes;             // transfer credit only: "Accepted transfer credit[ from <institution>]."

    friend bool operator==(const ParsedTranscriptCourse&, const ParsedTranscriptCourse&) = default;
};

struct TranscriptParseResult {
    QString studentName;                   // the line after a "Name" header line; empty when none
    QString program;                       // the line after a "Primary Program" header line; empty when none
    QList<ParsedTranscriptCourse> courses; // in the order their lines end in the text
    QStringList warnings;                  // one per unreadable course line, in text order
};

enum class TranscriptSection { none, transferCredit, institutionCredit, inProgress, totals };

// The course line being collected: its subject and number and the rest of its words (a dropped
// level word left out), continuation lines appended with one space.
struct PendingCourseLine {
    QString subject;
    QString number;
    QString text;

    friend bool operator==(const PendingCourseLine&, const PendingCourseLine&) = default;
};

// The whole transcript. Never fails: an empty or unrelated text gives an empty result.
TranscriptParseResult parseTranscriptText(const QString& text);

// The term named by a "Term:" or "Period:" line (exact case, spaces around the colon allowed, a
// trailing word "Semester" removed), or none.
std::optional<QString> transcriptTermLine(const QString& line);

// The institution named by a "TransferFrom:" line (any case, no space inside the two words, spaces
// around the colon allowed), in its own letter case; none for any other line or an empty name.
std::optional<QString> transferInstitutionLine(const QString& line);

// The line's first word upper-cased; empty when it has none.
QString firstWordUppercased(const QString& line);

// A link ("http…" in any case), a page counter ("2 of 5") or a line that starts with a date
// ("2025-01-15 …").
bool isTranscriptNoiseLine(const QString& line);

// The start of a course line in a course section: a subject word and a course number, then the
// rest of the words; in the institution-credit and in-progress sections a two-capital third word
// (the course level) is dropped. None when the line does not start that way.
std::optional<PendingCourseLine> matchCourseLineStart(const QString& line, TranscriptSection section);

// The course that a collected line gives in a section with the term and institution in force, or
// none when its words do not end in credits (and, where the section grades, a grade and quality
// points) or the section holds no courses.
std::optional<ParsedTranscriptCourse> parseCourseLine(const PendingCourseLine& pending,
                                                      TranscriptSection section, const QString& term,
                                                      const QString& institution);

// The transcript's table-header words (a course-section line starting with one is noise) and its
// grade words, both upper-case. Built once, read-only.
bool isTranscriptHeaderWord(const QString& upperCasedWord);
bool isTranscriptGradeWord(const QString& upperCasedWord);
