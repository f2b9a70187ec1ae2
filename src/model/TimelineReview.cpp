#include "model/TimelineReview.h"

#include "model/ModelContext.h"
#include "model/Student.h"

Result<void, StoreError> markTimelineReviewed(Student& student, ModelContext& context, const QDateTime& now)
{
    const QString reason = student.timelineReviewReason();
    const QDateTime modified = student.localModified();
    student.setTimelineReviewReason(QString());
    student.setLocalModified(now);
    auto saved = context.save();
    if (!saved) {
        student.setTimelineReviewReason(reason);
        student.setLocalModified(modified);
        return fail(saved.error());
    }
    return {};
}
