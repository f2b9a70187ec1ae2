#include "model/TimelineReview.h"

#include "model/ModelContext.h"
#include "model/Student.h"

Result<void, SaveError> markTimelineReviewed(ModelContext& context, Student& student, const QDateTime& now)
{
    const ContextSnapshot before = context.snapshot();
    student.setTimelineReviewReason(QString());
    student.setLocalModified(now);
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return {};
}
