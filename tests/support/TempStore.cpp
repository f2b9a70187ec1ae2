#include "TempStore.h"

std::unique_ptr<ModelContext> TempStore::open(ModelContext::LockMode mode) const
{
    auto opened = ModelContext::open(path(), mode);
    if (!opened) {
        qWarning("store did not open: %s", qPrintable(opened.error().text()));
        return nullptr;
    }
    return std::move(*opened);
}
