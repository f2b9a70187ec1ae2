#pragma once

// A store file in a private temporary folder, for tests.

#include "model/ModelContext.h"

#include <QTemporaryDir>

#include <memory>

class TempStore {
public:
    QString path() const { return m_dir.filePath(QStringLiteral("default.store")); }
    // Opens (creating on first use) the store; fails the calling test through QVERIFY-style
    // checks in the caller when the result is null.
    // A second context beside one that is still open (to see what reached the disk) passes
    // LockMode::unlockedForTesting.
    std::unique_ptr<ModelContext> open(ModelContext::LockMode mode = ModelContext::LockMode::exclusive) const;

private:
    QTemporaryDir m_dir;
};
