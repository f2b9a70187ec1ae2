#pragma once

// A small, fixed set of students for the student-list exchange tests: fixed ids and stamps, and
// every awkward value the CSV forms must carry (no Microsoft id, unknown and known co-op interest,
// decimals, missing dates, commas, quotes, line breaks, non-ASCII names, names that the export
// order must tell apart or keep in input order). Golden files under tests/exchange/data are
// written from it.

#include <QList>
#include <QUuid>

class ModelContext;
class Student;

namespace studentlist {

// The id of the fixture student with this number (1 to 9).
QUuid fixtureID(int number);

// Inserts the nine students in a fixed order (not the export order); saves nothing. Returns them
// in insertion order.
QList<Student*> insertFixture(ModelContext& ctx);

} // namespace studentlist
