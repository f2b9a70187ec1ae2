#pragma once

#include "model/Result.h"

#include <QString>

#include <memory>

class ModelContext;

// Opens the application's one store at its default location, creating it on first launch,
// and runs the first-launch seeding on it. The error is the text shown to the user; on failure
// nothing on disk has been deleted, moved or replaced.
Result<std::shared_ptr<ModelContext>, QString> openApplicationStore();
