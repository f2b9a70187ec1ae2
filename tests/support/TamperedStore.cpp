#include "TamperedStore.h"

#include "model/Records.h"

#include <QDateTime>

#include <sqlite3.h>

bool TamperedStore::make()
{
    auto ctx = m_store.open();
    if (!ctx)
        return false;
    auto* ada = ctx->create<Student>();
    ada->setFirstName(QStringLiteral("Ada"));
    ada->setLastName(QStringLiteral("Lovelace"));
    ada->setGpa(Decimal::fromText(u"3.5"));
    auto* attempt =
        ctx->create<CourseAttempt>(QStringLiteral("VORN 5101"), QStringLiteral("Informatics"),
                                   QStringLiteral("Fall 2025"), Decimal(3), CourseAttemptStatus::completed);
    attempt->setStudent(ada);
    auto* call = ctx->create<Interaction>(QDateTime(QDate(2025, 1, 5), QTime(10, 0)), InteractionKind::call);
    call->setSubject(QStringLiteral("Check-in"));
    call->setStudent(ada);
    auto* matter = ctx->create<AdvisingMatter>(QStringLiteral("Transfer"), MatterCategory::transferCredit);
    matter->setStudent(ada);
    matter->setOpenedDate(QDateTime(QDate(2025, 1, 6), QTime(9, 0)));
    auto* course = ctx->create<CatalogCourse>(QStringLiteral("2025-2026"), QStringLiteral("VORN 5101"));
    auto* group = ctx->create<RequirementGroup>(
        QStringLiteral("2025-2026"), QStringLiteral("No concentration"), QStringLiteral("Core"), 1, 0);
    group->setCourses({course});
    return bool(ctx->save());
}

bool TamperedStore::tamper(const char* sql) const
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path().toUtf8().constData(), &db) == SQLITE_OK;
    char* error = nullptr;
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (error)
        qWarning("%s: %s", sql, error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

QByteArray TamperedStore::stored(const char* sql) const
{
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    QByteArray value;
    if (sqlite3_open(path().toUtf8().constData(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        value = sqlite3_column_type(s, 0) == SQLITE_NULL
                    ? QByteArray("NULL")
                    : QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(s, 0)),
                                 sqlite3_column_bytes(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}
