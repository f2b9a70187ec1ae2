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

} // namespace bench
