#include "app/StoreOpening.h"

#include "model/CatalogSeed.h"
#include "model/ModelContext.h"

#include <QThread>

Result<std::shared_ptr<ModelContext>, QString> openApplicationStore(QThread* home)
{
    auto opened = ModelContext::open(ModelContext::defaultStorePath());
    if (!opened)
        return fail(opened.error().text());
    std::shared_ptr<ModelContext> context = std::move(*opened);
    seedCatalogIfNeeded(*context);
    // The seed is written at once. A refused save leaves it pending in memory; it reaches the
    // disk with the next save, or, if the process ends first, the next launch seeds again.
    if (context->hasChanges())
        (void)context->save();
    if (home)
        context->moveToThread(home); // with its pending change notification
    return context;
}
