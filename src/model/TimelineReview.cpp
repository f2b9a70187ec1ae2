#include "model/TimelineReview.h"

#include "model/ModelContext.h"
#include "model/Student.h"

Result<void, SaveError> markTimelineReviewed(ModelContext& context, Student& student, const QDateTime& now)
{
    return writeAndSave(context, [&] {
        student.setTimelineReviewReason(QString());
        student.setLocalModified(now);
    });
}
