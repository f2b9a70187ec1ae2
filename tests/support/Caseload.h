#pragma once

// A deterministic synthetic caseload for tests, benchmarks and screenshots: students with
// course attempts, interactions, matters with tasks and history, audit decisions, planned
// terms, leaves, placement plans and cards, partners with contacts, and the seed catalog.
// The same options always give the same records (ids apart). Course attempts and audit decisions
// follow the programme of the seed catalog (see AcademicRecord in Caseload.cpp) and come from a
// random stream of their own, so changing them leaves every other record as it was.

#include "calendar/AcademicEvent.h"

#include <QDateTime>
#include <QList>

class ModelContext;

namespace caseload {

struct Options {
    int students = 60;
    quint32 seed = 20250901;
    // Every date is placed relative to this moment.
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
};

// Inserts the caseload into ctx; saves nothing.
void generate(ModelContext& ctx, const Options& options = {});

// Saved academic dates around options.now: the term dates, deadlines, breaks and graduation days of
// the terms from the year before to the year after, some for one country only ("USA:", "CAN:",
// "Quellby only:"), plus a handful in the two weeks after now. Key dates are selected, as a fresh
// import selects them, and so is every other remaining date. The same options give the same dates
// (ids apart).
QList<AcademicEvent> academicDates(const Options& options = {});

} // namespace caseload
