#pragma once

// The one-click writes of a matter card: the status menu, deleting a matter, the task completion
// toggle and deleting a task. Each writes the record it is given (a live record of ctx, looked up
// again by the caller) and saves the context at once. On a failed save the status change and the
// toggle undo only their own changes; the deletions roll the context back, as the card promises.
// Every failure returns the store's error, whose text the card shows.

#include "model/Enums.h"
#include "model/Result.h"
#include "model/StoreError.h"

class AdvisingMatter;
class AdvisingTask;
class ModelContext;

// AdvisingMatter::changeStatus with an empty note, then a save (also when the status is the same
// and nothing changed). On failure the status, resolved date and stamp are put back and the
// history event the change added (found by identity, not by position) is taken off and deleted.
Result<void, StoreError> applyMatterStatus(ModelContext& ctx, AdvisingMatter& matter, MatterStatus status);

// Deletes the matter (its tasks and history go with it) and saves; rolls ctx back on failure.
Result<void, StoreError> deleteMatter(ModelContext& ctx, AdvisingMatter& matter);

// Done becomes "To do", every other status "Done" (through updateStatus), then a save; the
// matter's stamp is not touched. On failure the status and completion date are put back.
Result<void, StoreError> toggleTaskCompletion(ModelContext& ctx, AdvisingTask& task);

// Deletes the task and saves; rolls ctx back on failure.
Result<void, StoreError> deleteTask(ModelContext& ctx, AdvisingTask& task);
