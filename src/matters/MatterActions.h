#pragma once

// The one-click writes of a matter card: the status menu, deleting a matter, the task completion
// toggle and deleting a task. Each writes the record it is given (a live record of ctx, looked up
// again by the caller) and saves the context at once. On a failed save each puts back exactly
// what it wrote (a deleted matter or task is back, with what was deleted with it) and returns the
// store's error, whose text the card shows; other pending changes of the context stay.

#include "model/Enums.h"
#include "model/Result.h"
#include "model/SaveError.h"

#include <QDateTime>

class AdvisingMatter;
class AdvisingTask;
class ModelContext;

// AdvisingMatter::changeStatus with an empty note at now, then a save (also when the status is the
// same and nothing changed).
Result<void, SaveError> applyMatterStatus(ModelContext& ctx, AdvisingMatter& matter, MatterStatus status,
                                          const QDateTime& now);

// Deletes the matter (its tasks and history go with it) and saves.
Result<void, SaveError> deleteMatter(ModelContext& ctx, AdvisingMatter& matter);

// Done becomes "To do", every other status "Done" (through updateStatus at now), then a save; the
// matter's stamp is not touched.
Result<void, SaveError> toggleTaskCompletion(ModelContext& ctx, AdvisingTask& task, const QDateTime& now);

// Deletes the task and saves.
Result<void, SaveError> deleteTask(ModelContext& ctx, AdvisingTask& task);
