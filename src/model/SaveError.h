#pragma once

// SaveError: why a save transaction stored nothing, the one error type every save transaction
// returns. Either the transaction refused before it wrote anything (a rule, a record that is no
// longer there: its own sentence), or the store refused the save, the transaction put back what
// it had written, and the store's error is kept whole. text() is the exact message the sheet or
// screen shows, without the prefix a screen adds of its own.

#include "model/ModelContext.h"
#include "model/Result.h"
#include "model/StoreError.h"

#include <QString>

#include <optional>

class SaveError {
public:
    SaveError() = default;
    // A refusal before anything was written; text() is the refusal's sentence.
    explicit SaveError(QString refusal)
        : m_text(std::move(refusal))
    {}
    // The store refused the save; text() is the store's own description.
    SaveError(StoreError error)
        : m_text(error.text())
        , m_storeError(std::move(error))
    {}
    // The store refused the save; text() is the transaction's message, which words the store's
    // description in.
    SaveError(StoreError error, QString text)
        : m_text(std::move(text))
        , m_storeError(std::move(error))
    {}

    // The store refused the save; text() is prefix followed by the store's own description.
    static SaveError prefixed(const QString& prefix, const StoreError& error)
    {
        return SaveError(error, prefix + error.text());
    }

    QString text() const { return m_text; }
    // The store's error, or null for a refusal.
    const StoreError* storeError() const { return m_storeError ? &*m_storeError : nullptr; }

private:
    QString m_text;
    std::optional<StoreError> m_storeError;
};

// A save transaction whose writes need no checks of their own: runs write, then saves; a refused
// save puts back what write did, and nothing else.
template<typename Write> Result<void, SaveError> writeAndSave(ModelContext& context, Write&& write)
{
    const ContextSnapshot before = context.snapshot();
    write();
    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(SaveError(saved.error()));
    return {};
}
