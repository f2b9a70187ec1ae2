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
    std::unique_ptr<ModelContext> open() const;

private:
    QTemporaryDir m_dir;
};
