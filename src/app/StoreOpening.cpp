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
    // The seed stays pending: the application's automatic save stores it (and tells when it
    // cannot); if the process ends first, the next launch seeds again.
    seedCatalogIfNeeded(*context);
    if (home)
        context->moveToThread(home); // with its pending change notification
    return context;
}
