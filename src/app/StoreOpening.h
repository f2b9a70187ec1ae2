#pragma once

#include "model/Result.h"

#include <QString>

#include <memory>

class ModelContext;

class QThread;

// Opens the application's one store at its default location, creating it on first launch,
// and runs the first-launch seeding on it, whose records are left pending for the automatic
// save (ContextAutosave). The error is the text shown to the user; on failure
// nothing on disk has been deleted, moved or replaced. May run on a worker thread: the context
// is then handed to `home` (the thread that will use it) before it is returned, and nothing else
// may touch it until then.
Result<std::shared_ptr<ModelContext>, QString> openApplicationStore(QThread* home = nullptr);
