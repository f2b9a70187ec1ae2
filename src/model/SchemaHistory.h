#pragma once

// The store's schema version and the ordered steps that bring a store written by an earlier
// version up to it. ModelContext::open runs the steps a store needs in one transaction before it
// reads a record; a store of a version no step leads from (a newer one, or an unknown one) is
// refused and left untouched.
//
// Adding a stored column means a new version and a step, appended to product():
//     {QStringLiteral("1.0.0"), QStringLiteral("1.1.0"),
//      "ALTER TABLE \"Partner\" ADD COLUMN \"linkedIn\" TEXT NOT NULL DEFAULT '';"}
// SQLite adds a NOT NULL column only with a DEFAULT, which fills the rows already stored; give
// it the value the record's field starts with. A to-one relationship column is added as
// `INTEGER REFERENCES "<Table>"(pk) DEFERRABLE INITIALLY DEFERRED` with no DEFAULT.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// One step: SQL that turns a store of version `from` into one of version `to`. The statements
// run inside the open's transaction, so they must not begin, commit or roll back one themselves.
struct SchemaStep {
    QString from;
    QString to;
    QByteArray sql;
};

struct SchemaHistory {
    // The version every new store records and every opened store is brought to.
    QString current;
    // In order: each step starts from the version the one before it reached, and the last ends
    // at current.
    std::vector<SchemaStep> steps;

    // This build's history: the version stores are written with, and every step so far.
    static const SchemaHistory& product();

    // The steps that bring a store of version to current, in the order they run: none for the
    // current version itself, nullopt when the steps do not lead from version to current.
    std::optional<std::vector<SchemaStep>> stepsFrom(const QString& version) const;
};
