#pragma once

// A small store made through the model and closed again, whose stored values a test then
// overwrites the way another program could (raw SQL through SQLite's C API, foreign keys off):
// to see what Orvane does with values it never wrote.

#include "TempStore.h"

#include <QByteArray>

class TamperedStore {
public:
    // Makes the store: student "Ada Lovelace" (GPA 3.5) with a course attempt "VORN 5101"
    // (3 credits), a call on Jan 5, 2025 ("Check-in") and a matter "Transfer"; catalog course
    // "VORN 5101" in requirement group "Core". False when it could not be made.
    bool make();
    // Runs sql on the store; false (with SQLite's message as a warning) when it fails.
    bool tamper(const char* sql) const;
    // The bytes of the first column of the first row sql selects ("NULL" for none).
    QByteArray stored(const char* sql) const;

    QString path() const { return m_store.path(); }
    std::unique_ptr<ModelContext> open() const { return m_store.open(); }

private:
    TempStore m_store;
};
