#pragma once

// "Mark reviewed", the one write that ends a student's timing review, shared by every screen
// that shows the timing-review note (student overview, Study & leave, Degree progress, the
// dashboard).

#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>

class ModelContext;
class Student;

// Empties the student's timelineReviewReason, stamps localModified with now and saves the
// context once. When the save fails both fields get their previous values back (nothing else is
// undone, the context is not rolled back) and the store's error is returned.
Result<void, SaveError> markTimelineReviewed(ModelContext& context, Student& student, const QDateTime& now);
