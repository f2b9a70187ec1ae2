#include "app/StoreOpening.h"

Result<std::shared_ptr<ModelContext>, QString> openApplicationStore()
{
    return std::shared_ptr<ModelContext>();
}
