#pragma once

// The texts of the transcript import sheet's preview: whether the transcript names the student, the
// import button's title, and each import item's heading and detail line. Pure functions.

#include "audit/TranscriptImport.h"

#include <QList>
#include <QString>

// Whether the transcript's name names the student: both lower-cased, split into words at white
// space and sorted, then compared word by word. Word order does not matter, punctuation does
// ("Example Jane" matches Jane Example, "Example, Jane" does not).
bool transcriptNameMatches(const QString& transcriptName, const QString& studentFullName);

// The number of items that are selected and new.
int selectedNewCount(const QList<TranscriptImportItem>& items);

// "Import" for none, otherwise "Import 1 course", "Import 3 courses".
QString transcriptImportButtonTitle(int selectedNewCount);

// The course code and the title, an empty one left out, joined by " — ".
QString transcriptItemHeading(const ParsedTranscriptCourse& course);

// "Approved transfer credit · 3 credits · from Example College" for transfer credit, otherwise
// "Fall 2024 · 3 credits · Completed · Grade: A" ("Term not recorded" and "Not recorded" for an
// empty term and grade).
QString transcriptItemDetail(const ParsedTranscriptCourse& course);
