#include "TempStore.h"

std::unique_ptr<ModelContext> TempStore::open() const
{
    auto opened = ModelContext::open(path());
    if (!opened) {
        qWarning("store did not open: %s", qPrintable(opened.error().text()));
        return nullptr;
    }
    return std::move(*opened);
}
