#pragma once

#include "model/ModelContext.h"

#include "Caseload.h"

#include <QTemporaryDir>

#include <memory>

namespace bench {

// A store in a temporary folder filled with the synthetic caseload of the given size. ctx is
// null when the store could not be opened (the scenario then reports nothing).
struct GeneratedCaseload {
    QTemporaryDir dir;
    std::unique_ptr<ModelContext> ctx;
    caseload::Options options;

    explicit GeneratedCaseload(int students)
    {
        auto opened = ModelContext::open(dir.filePath(QStringLiteral("default.store")));
        if (!opened)
            return;
        ctx = std::move(*opened);
        options.students = students;
        caseload::generate(*ctx, options);
    }
};

// Writes a store at path filled with the synthetic caseload of the given size, saved and closed
// so that a scenario can open it afresh. False when it could not be opened or saved.
inline bool writeCaseloadStore(const QString& path, int students)
{
    auto ctx = ModelContext::open(path);
    if (!ctx)
        return false;
    caseload::generate(**ctx, {students});
    return bool((*ctx)->save());
}

} // namespace bench
