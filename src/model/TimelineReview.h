#pragma once

// "Mark reviewed", the one write that ends a student's timing review, shared by every screen
// that shows the timing-review note (student overview, Study & leave, Degree progress).

#include "model/Result.h"
#include "model/StoreError.h"

#include <QDateTime>

class ModelContext;
class Student;

// Empties the student's timelineReviewReason, stamps localModified with now and saves the
// context once. When the save fails both fields get their previous values back (nothing else is
// undone, the context is not rolled back) and the store's error is returned.
Result<void, StoreError> markTimelineReviewed(Student& student, ModelContext& context, const QDateTime& now);
