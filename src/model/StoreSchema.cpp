#include "model/StoreSchema.h"

#include "model/Decimal.h"
#include "model/Moments.h"
#include "model/RecordAccess.h"
#include "model/Utf8Validation.h"

#include <QDateTime>

#include <type_traits>

namespace {

using sqlite::Statement;

template<typename T> struct IsOptional : std::false_type {};
template<typename T> struct IsOptional<std::optional<T>> : std::true_type {};

// The case whose title is these UTF-8 bytes, compared without decoding them (the titles are
// ASCII but for a few; those take the decoding path).
template<typename E> std::optional<E> fromStoredTitle(const char* utf8, int length)
{
    const auto& titles = EnumTitles<E>::titles;
    for (std::size_t t = 0; t < titles.size(); ++t) {
        const QStringView title = titles[t];
        if (title.size() != length)
            continue;
        int i = 0;
        while (i < length && title[i].unicode() == quint8(utf8[i]))
            ++i;
        if (i == length)
            return static_cast<E>(t);
    }
    for (int i = 0; i < length; ++i) {
        if (quint8(utf8[i]) >= 0x80)
            return fromTitle<E>(textFromUtf8(QByteArrayView(utf8, length)));
    }
    return std::nullopt;
}

// Two values that the store holds alike.
template<typename V> bool sameStored(const V& a, const V& b)
{
    return a == b;
}
inline bool sameStored(const QDateTime& a, const QDateTime& b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch());
}
inline bool sameStored(const Decimal& a, const Decimal& b)
{
    return decimalText(a) == decimalText(b);
}
template<typename V> bool sameStored(const std::optional<V>& a, const std::optional<V>& b)
{
    return a.has_value() == b.has_value() && (!a || sameStored(*a, *b));
}

// How one value type is stored in one column. read() fills the value from the column and returns
// false when the column holds something that is not a value of the type (text that is not UTF-8,
// a title of no case, a number in another form): the value then holds another in its place (the
// type's default, the characters decoded with replacement characters) and the load names it.
template<typename V> struct Codec;

template<> struct Codec<QString> {
    static QByteArray sqlType() { return "TEXT NOT NULL"; }
    static void bind(Statement& s, int i, const QString& v) { s.bindText(i, v); }
    static bool read(const Statement& s, int i, QString& v, LoadPool& pool)
    {
        const auto [p, n] = s.columnUtf8(i);
        return pool.text(p, n, v);
    }
};
template<> struct Codec<qint64> {
    static QByteArray sqlType() { return "INTEGER NOT NULL"; }
    static void bind(Statement& s, int i, qint64 v) { s.bindInt(i, v); }
    static bool read(const Statement& s, int i, qint64& v, LoadPool&)
    {
        v = s.columnInt(i);
        return s.isInteger(i);
    }
};
template<> struct Codec<bool> {
    static QByteArray sqlType() { return "INTEGER NOT NULL"; }
    static void bind(Statement& s, int i, bool v) { s.bindInt(i, v ? 1 : 0); }
    static bool read(const Statement& s, int i, bool& v, LoadPool&)
    {
        const qint64 stored = s.columnInt(i);
        v = stored != 0;
        return s.isInteger(i) && (stored == 0 || stored == 1);
    }
};
// Dates: milliseconds since the epoch. Read as UTC (which takes no lock), then made local time
// by localize() on one thread: the local-time conversion takes a process-wide lock, so threads
// that convert side by side mostly wait for each other. Local time, with the process's time zone
// pinned, converts faster than a QTimeZone and needs no memory of its own per value. localMoment()
// is the records' one representation, the same one their setters keep (the load writes the
// fields directly, so each value is converted once).
template<> struct Codec<QDateTime> {
    static QByteArray sqlType() { return "INTEGER NOT NULL"; }
    static void bind(Statement& s, int i, const QDateTime& v)
    {
        s.bindInt(i, v.isValid() ? v.toMSecsSinceEpoch() : 0);
    }
    // A moment outside the days a date may be (isStoredDateMSecs) is kept as it is but named,
    // since no backup could carry it; one that is no moment at all reads as the epoch.
    static bool read(const Statement& s, int i, QDateTime& v, LoadPool&)
    {
        const qint64 msecs = s.columnInt(i);
        v = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        if (!v.isValid())
            v = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        return s.isInteger(i) && isStoredDateMSecs(msecs);
    }
    static void localize(QDateTime& v) { v = localMoment(v); }
};
// Decimals: their plain text, so that no digit is ever lost.
template<> struct Codec<Decimal> {
    static QByteArray sqlType() { return "TEXT NOT NULL"; }
    static void bind(Statement& s, int i, const Decimal& v) { s.bindText(i, decimalText(v)); }
    static bool read(const Statement& s, int i, Decimal& v, LoadPool& pool)
    {
        const auto [p, n] = s.columnUtf8(i);
        return pool.decimal(p, n, v);
    }
};
// Enumerations: the case's title, parsed once here.
template<typename E>
requires std::is_enum_v<E>
struct Codec<E> {
    static QByteArray sqlType() { return "TEXT NOT NULL"; }
    static void bind(Statement& s, int i, E v) { s.bindText(i, title(v)); }
    static bool read(const Statement& s, int i, E& v, LoadPool&)
    {
        const auto [p, n] = s.columnUtf8(i);
        const std::optional<E> parsed = fromStoredTitle<E>(p, n);
        if (parsed)
            v = *parsed;
        return parsed.has_value();
    }
};
// To-one relationships: the target's pk.
template<typename T>
requires std::is_base_of_v<Record, T>
struct Codec<T*> {
    static QByteArray sqlType()
    {
        return QByteArray("INTEGER REFERENCES \"") + recordTableName(T::staticType) +
               "\"(pk) DEFERRABLE INITIALLY DEFERRED";
    }
    static void bind(Statement& s, int i, T* v);
    // The target's pk, held in the pointer until resolve() (tables are read in parallel, so the
    // target may not have been read yet).
    static bool read(const Statement& s, int i, T*& v, LoadPool&)
    {
        if (s.isNull(i)) {
            v = nullptr;
            return true;
        }
        const bool isKey = s.isInteger(i) && s.columnInt(i) > 0;
        v = isKey ? reinterpret_cast<T*>(quintptr(s.columnInt(i))) : nullptr;
        return isKey;
    }
    // False when the pk names no record of the type: the relationship is then none.
    static bool resolve(T*& v, const LoadIndex& index)
    {
        if (!v)
            return true;
        v = static_cast<T*>(index.get(T::staticType, qint64(reinterpret_cast<quintptr>(v))));
        return v != nullptr;
    }
    static QByteArray recordTableName(RecordType t);
};
template<typename V> struct Codec<std::optional<V>> {
    static QByteArray sqlType()
    {
        QByteArray t = Codec<V>::sqlType();
        t.replace(" NOT NULL", "");
        return t;
    }
    static void bind(Statement& s, int i, const std::optional<V>& v)
    {
        if (v)
            Codec<V>::bind(s, i, *v);
        else
            s.bindNull(i);
    }
    static bool read(const Statement& s, int i, std::optional<V>& v, LoadPool& pool)
    {
        if (s.isNull(i)) {
            v.reset();
            return true;
        }
        V value{};
        const bool readable = Codec<V>::read(s, i, value, pool);
        v = std::move(value);
        return readable;
    }
};

const char* const tableNames[recordTypeCount] = {
    "Student",          "CourseAttempt",   "AdvisingMatter",     "MatterEvent",   "AdvisingTask",
    "Interaction",      "AuditAdjustment", "PlannedTerm",        "LeavePeriod",   "PlacementPlan",
    "Partner",          "PartnerContact",  "PracticumPlacement", "CatalogCourse", "CourseOffering",
    "RequirementGroup", "ProgramSOP",
};

template<typename T>
requires std::is_base_of_v<Record, T> QByteArray Codec<T*>::recordTableName(RecordType t)
{
    return tableNames[int(t)];
}

template<typename T>
requires std::is_base_of_v<Record, T>
void Codec<T*>::bind(Statement& s, int i, T* v)
{
    const qint64 pk = v ? RecordAccess::pk(v) : 0;
    if (pk > 0)
        s.bindInt(i, pk);
    else
        s.bindNull(i);
}

template<typename R, typename V> ColumnSpec column(const char* name, V R::Data::*field)
{
    ColumnSpec c;
    c.name = name;
    c.sqlType = Codec<V>::sqlType();
    c.bind = [field](const Record* r, Statement& s, int i) {
        Codec<V>::bind(s, i, RecordAccess::data(static_cast<const R*>(r)).*field);
    };
    c.read = [field](Record* r, const Statement& s, int i, LoadPool& pool) {
        return Codec<V>::read(s, i, RecordAccess::data(static_cast<R*>(r)).*field, pool);
    };
    if constexpr (std::is_pointer_v<V>) {
        c.resolve = [field](Record* r, const LoadIndex& index) {
            return Codec<V>::resolve(RecordAccess::data(static_cast<R*>(r)).*field, index);
        };
    }
    if constexpr (std::is_same_v<V, QDateTime>) {
        c.localize = [field](Record* r) {
            Codec<QDateTime>::localize(RecordAccess::data(static_cast<R*>(r)).*field);
        };
    }
    if constexpr (std::is_same_v<V, std::optional<QDateTime>>) {
        c.localize = [field](Record* r) {
            if (auto& v = RecordAccess::data(static_cast<R*>(r)).*field)
                Codec<QDateTime>::localize(*v);
        };
    }
    if constexpr (std::is_same_v<V, QString>) {
        c.textLength = [field](const Record* r) {
            return (RecordAccess::data(static_cast<const R*>(r)).*field).size();
        };
        c.textLimit = findTextFieldLimit(R::staticType, name);
    }
    if constexpr (std::is_same_v<V, std::optional<QString>>) {
        c.textLength = [field](const Record* r) {
            const auto& v = RecordAccess::data(static_cast<const R*>(r)).*field;
            return v ? v->size() : qsizetype(0);
        };
        c.textLimit = findTextFieldLimit(R::staticType, name);
    }
    c.changed = [field](const Record* r) {
        const R* record = static_cast<const R*>(r);
        const auto& stored = RecordAccess::stored(record);
        return !stored || !sameStored(RecordAccess::data(record).*field, (*stored).*field);
    };
    return c;
}

template<typename R> BlobSpec blob(const char* name, LazyBlob R::Data::*field)
{
    BlobSpec b;
    b.table = QByteArray(tableNames[int(R::staticType)]) + '_' + name;
    b.field = [field](Record* r) -> LazyBlob& { return RecordAccess::data(static_cast<R*>(r)).*field; };
    return b;
}

template<typename R> TableSpec table(std::vector<ColumnSpec> columns, std::vector<BlobSpec> blobs = {})
{
    TableSpec t;
    t.type = R::staticType;
    t.name = tableNames[int(R::staticType)];
    t.columns = std::move(columns);
    t.blobs = std::move(blobs);
    t.constructForLoad = [](void* memory) { return RecordAccess::constructForLoad<R>(memory); };
    t.recordSize = sizeof(R);
    return t;
}

template<typename A, typename D, typename B> JoinSpec join(const char* name, QList<B*> D::*field)
{
    JoinSpec j;
    j.field = name;
    j.table = QByteArray(tableNames[int(A::staticType)]) + '_' + name;
    j.owner = A::staticType;
    j.target = B::staticType;
    j.targets = [field](const Record* owner) {
        QList<Record*> out;
        for (B* b : RecordAccess::data(static_cast<const A*>(owner)).*field)
            out.append(b);
        return out;
    };
    j.storedTargets = [field](const Record* owner) -> std::optional<QList<Record*>> {
        const auto& stored = RecordAccess::stored(static_cast<const A*>(owner));
        if (!stored)
            return std::nullopt;
        QList<Record*> out;
        for (B* b : (*stored).*field)
            out.append(b);
        return out;
    };
    j.appendLoaded = [field](Record* owner, Record* target) {
        (RecordAccess::data(static_cast<A*>(owner)).*field).append(static_cast<B*>(target));
    };
    return j;
}

#define COL(R, name) column<R>(#name, &R::Data::name)

} // namespace

StoreSchema::StoreSchema()
{
    tables[int(RecordType::Student)] =
        table<Student>({COL(Student, msItemID),
                        COL(Student, title),
                        COL(Student, firstName),
                        COL(Student, lastName),
                        COL(Student, hvEmailAddress),
                        COL(Student, startTerm),
                        COL(Student, expectedGraduationDate),
                        COL(Student, totalCreditsEarned),
                        COL(Student, location),
                        COL(Student, gpa),
                        COL(Student, studentStatus),
                        COL(Student, graduationDate),
                        COL(Student, reasonForWithdrawal),
                        COL(Student, coursesTaken),
                        COL(Student, displayName),
                        COL(Student, firstSemester),
                        COL(Student, preferredName),
                        COL(Student, coopInterested),
                        COL(Student, supportRequested),
                        COL(Student, msModified),
                        COL(Student, msCreated),
                        COL(Student, msCreatedBy),
                        COL(Student, msModifiedBy),
                        COL(Student, localCreated),
                        COL(Student, localModified),
                        COL(Student, catalogYear),
                        COL(Student, concentration),
                        COL(Student, timelineReviewReason),
                        COL(Student, contactNotificationSentForDueDate),
                        COL(Student, interestsRaw),
                        COL(Student, capstoneTitle),
                        COL(Student, preceptor),
                        COL(Student, capstoneDocumentName),
                        COL(Student, capstonePartner)},
                       {blob<Student>("photoData", &StudentData::photoData),
                        blob<Student>("capstoneDocumentData", &StudentData::capstoneDocumentData)});
    tables[int(RecordType::CourseAttempt)] = table<CourseAttempt>(
        {COL(CourseAttempt, student), COL(CourseAttempt, courseCode), COL(CourseAttempt, courseTitle),
         COL(CourseAttempt, term), COL(CourseAttempt, credits), COL(CourseAttempt, status),
         COL(CourseAttempt, grade), COL(CourseAttempt, notes)});
    tables[int(RecordType::AdvisingMatter)] = table<AdvisingMatter>(
        {COL(AdvisingMatter, student), COL(AdvisingMatter, title), COL(AdvisingMatter, category),
         COL(AdvisingMatter, status), COL(AdvisingMatter, summary), COL(AdvisingMatter, openedDate),
         COL(AdvisingMatter, resolvedDate), COL(AdvisingMatter, outcome), COL(AdvisingMatter, links),
         COL(AdvisingMatter, localModified)});
    tables[int(RecordType::MatterEvent)] =
        table<MatterEvent>({COL(MatterEvent, matter), COL(MatterEvent, date), COL(MatterEvent, note),
                            COL(MatterEvent, statusChange)});
    tables[int(RecordType::AdvisingTask)] = table<AdvisingTask>(
        {COL(AdvisingTask, matter), COL(AdvisingTask, nextAction), COL(AdvisingTask, dueDate),
         COL(AdvisingTask, status), COL(AdvisingTask, responsiblePerson), COL(AdvisingTask, completedDate),
         COL(AdvisingTask, notes)});
    tables[int(RecordType::Interaction)] =
        table<Interaction>({COL(Interaction, student), COL(Interaction, date), COL(Interaction, kind),
                            COL(Interaction, direction), COL(Interaction, outcome), COL(Interaction, subject),
                            COL(Interaction, notes), COL(Interaction, meetingSummary),
                            COL(Interaction, isPlacementConversation), COL(Interaction, isBulk)});
    tables[int(RecordType::AuditAdjustment)] = table<AuditAdjustment>(
        {COL(AuditAdjustment, student), COL(AuditAdjustment, kind), COL(AuditAdjustment, group),
         COL(AuditAdjustment, sourceCourse), COL(AuditAdjustment, credits), COL(AuditAdjustment, decision),
         COL(AuditAdjustment, decisionDate), COL(AuditAdjustment, decidedBy),
         COL(AuditAdjustment, rationale)});
    tables[int(RecordType::PlannedTerm)] =
        table<PlannedTerm>({COL(PlannedTerm, student), COL(PlannedTerm, term), COL(PlannedTerm, startDate),
                            COL(PlannedTerm, pace), COL(PlannedTerm, notes)});
    tables[int(RecordType::LeavePeriod)] = table<LeavePeriod>(
        {COL(LeavePeriod, student), COL(LeavePeriod, requestedDate), COL(LeavePeriod, requestedStart),
         COL(LeavePeriod, requestedEnd), COL(LeavePeriod, status), COL(LeavePeriod, decisionDate),
         COL(LeavePeriod, approvedStart), COL(LeavePeriod, approvedEnd), COL(LeavePeriod, expectedReturn),
         COL(LeavePeriod, reason), COL(LeavePeriod, notes)});
    tables[int(RecordType::PlacementPlan)] = table<PlacementPlan>(
        {COL(PlacementPlan, student), COL(PlacementPlan, kind), COL(PlacementPlan, targetTerm),
         COL(PlacementPlan, interests), COL(PlacementPlan, preferences), COL(PlacementPlan, status),
         COL(PlacementPlan, confirmationDate), COL(PlacementPlan, confirmationDetails),
         COL(PlacementPlan, notes), COL(PlacementPlan, confirmedPartner)});
    tables[int(RecordType::Partner)] = table<Partner>(
        {COL(Partner, name), COL(Partner, sector), COL(Partner, website), COL(Partner, notes),
         COL(Partner, orgDescription), COL(Partner, orgType), COL(Partner, location),
         COL(Partner, foundedYear), COL(Partner, staffSize), COL(Partner, annualBudget),
         COL(Partner, populationServed), COL(Partner, contactPersonName), COL(Partner, contactPersonEmail)},
        {blob<Partner>("logoData", &PartnerData::logoData)});
    tables[int(RecordType::PartnerContact)] = table<PartnerContact>(
        {COL(PartnerContact, partner), COL(PartnerContact, name), COL(PartnerContact, role),
         COL(PartnerContact, contactType), COL(PartnerContact, email), COL(PartnerContact, phone),
         COL(PartnerContact, notes)});
    tables[int(RecordType::PracticumPlacement)] = table<PracticumPlacement>(
        {COL(PracticumPlacement, student), COL(PracticumPlacement, partner), COL(PracticumPlacement, kind),
         COL(PracticumPlacement, isConfirmed), COL(PracticumPlacement, allowsDifferentPartner),
         COL(PracticumPlacement, term), COL(PracticumPlacement, projectTitle),
         COL(PracticumPlacement, projectDescription), COL(PracticumPlacement, localModified)});
    tables[int(RecordType::CatalogCourse)] = table<CatalogCourse>(
        {COL(CatalogCourse, catalogYear), COL(CatalogCourse, courseCode), COL(CatalogCourse, courseTitle),
         COL(CatalogCourse, credits), COL(CatalogCourse, campusRaw), COL(CatalogCourse, modality),
         COL(CatalogCourse, notes), COL(CatalogCourse, courseDescription)});
    tables[int(RecordType::CourseOffering)] =
        table<CourseOffering>({COL(CourseOffering, course), COL(CourseOffering, term),
                               COL(CourseOffering, section), COL(CourseOffering, instructor),
                               COL(CourseOffering, syllabusFileName), COL(CourseOffering, localModified)},
                              {blob<CourseOffering>("syllabusData", &CourseOfferingData::syllabusData)});
    tables[int(RecordType::RequirementGroup)] =
        table<RequirementGroup>({COL(RequirementGroup, catalogYear), COL(RequirementGroup, concentration),
                                 COL(RequirementGroup, name), COL(RequirementGroup, requiredCount),
                                 COL(RequirementGroup, sortIndex)});
    tables[int(RecordType::ProgramSOP)] =
        table<ProgramSOP>({COL(ProgramSOP, title), COL(ProgramSOP, summary), COL(ProgramSOP, url),
                           COL(ProgramSOP, stepsText), COL(ProgramSOP, lastUpdated)});

    joins.push_back(join<AdvisingMatter>("interactions", &AdvisingMatterData::interactions));
    joins.push_back(join<PlacementPlan>("potentialPartners", &PlacementPlanData::potentialPartners));
    joins.push_back(join<RequirementGroup>("courses", &RequirementGroupData::courses));

    // The bits that name fields in a set of them: a record's joins after its columns.
    std::array<int, recordTypeCount> ownJoins{};
    for (JoinSpec& j : joins)
        j.fieldBit = TableSpec::linksBit >> ownJoins[int(j.owner)]++;
    for (const TableSpec& t : tables)
        Q_ASSERT(t.columns.size() + size_t(ownJoins[int(t.type)]) < 63);
}

QByteArray StoreSchema::createSql() const
{
    QByteArray sql;
    for (const TableSpec& t : tables) {
        sql += "CREATE TABLE \"" + t.name + "\" (pk INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE";
        for (const ColumnSpec& c : t.columns)
            sql += ", \"" + c.name + "\" " + c.sqlType;
        sql += ");\n";
        for (const ColumnSpec& c : t.columns) {
            if (c.sqlType.startsWith("INTEGER REFERENCES"))
                sql += "CREATE INDEX \"" + t.name + "_" + c.name + "\" ON \"" + t.name + "\"(\"" + c.name +
                       "\");\n";
        }
        for (const BlobSpec& b : t.blobs) {
            sql += "CREATE TABLE \"" + b.table + "\" (pk INTEGER PRIMARY KEY REFERENCES \"" + t.name +
                   "\"(pk) DEFERRABLE INITIALLY DEFERRED, data BLOB NOT NULL);\n";
        }
    }
    for (const JoinSpec& j : joins) {
        sql += "CREATE TABLE \"" + j.table + "\" (owner INTEGER NOT NULL REFERENCES \"" +
               tableNames[int(j.owner)] +
               "\"(pk) DEFERRABLE INITIALLY DEFERRED, target INTEGER NOT NULL REFERENCES \"" +
               tableNames[int(j.target)] +
               "\"(pk) DEFERRABLE INITIALLY DEFERRED, PRIMARY KEY(owner, target)) " + "WITHOUT ROWID;\n";
        sql += "CREATE INDEX \"" + j.table + "_target\" ON \"" + j.table + "\"(target);\n";
    }
    return sql;
}

std::optional<QString> StoreSchema::prepare(const sqlite::Database& db)
{
    // The first failure's reason, read at once: later statements replace the connection's message.
    std::optional<QString> failure;
    auto prep = [&](Statement& s, const QByteArray& sql) {
        s = db.prepare(sql.constData());
        if (!s.isValid() && !failure)
            failure = db.errorText();
    };
    for (TableSpec& t : tables) {
        QByteArray cols = "pk, id", marks = "?, ?";
        for (const ColumnSpec& c : t.columns) {
            cols += ", \"" + c.name + '"';
            marks += ", ?";
        }
        prep(t.insert, "INSERT INTO \"" + t.name + "\" (" + cols + ") VALUES (" + marks + ")");
        prep(t.remove, "DELETE FROM \"" + t.name + "\" WHERE pk = ?");
        prep(t.maxPk, "SELECT max(pk) FROM \"" + t.name + '"');
        t.blobStatements.resize(t.blobs.size());
        for (size_t i = 0; i < t.blobs.size(); ++i) {
            const BlobSpec& b = t.blobs[i];
            BlobStatements& bs = t.blobStatements[i];
            prep(bs.insert, "INSERT OR REPLACE INTO \"" + b.table + "\" (pk, data) VALUES (?, ?)");
            prep(bs.remove, "DELETE FROM \"" + b.table + "\" WHERE pk = ?");
            prep(bs.select, "SELECT data FROM \"" + b.table + "\" WHERE pk = ?");
        }
    }
    for (JoinSpec& j : joins) {
        prep(j.insert, "INSERT OR IGNORE INTO \"" + j.table + "\" (owner, target) VALUES (?, ?)");
        prep(j.removeOwner, "DELETE FROM \"" + j.table + "\" WHERE owner = ?");
        prep(j.removeTarget, "DELETE FROM \"" + j.table + "\" WHERE target = ?");
        prep(j.removePair, "DELETE FROM \"" + j.table + "\" WHERE owner = ? AND target = ?");
    }
    return failure;
}

namespace {

bool isUtf8(const char* utf8, int length)
{
    return validUtf8End(utf8, utf8 + length) == utf8 + length;
}

} // namespace

bool LoadPool::text(const char* utf8, int length, QString& out)
{
    // Long texts (notes, summaries) are seldom equal: decoded each time, without the pool.
    if (length == 0) {
        out = QString();
        return true;
    }
    if (length > 96) {
        out = textFromUtf8(QByteArrayView(utf8, length));
        return isUtf8(utf8, length);
    }
    const std::string_view key(utf8, size_t(length));
    auto found = m_texts.find(key);
    if (found == m_texts.end())
        found = m_texts
                    .emplace(std::string(key),
                             PooledText{textFromUtf8(QByteArrayView(utf8, length)), isUtf8(utf8, length)})
                    .first;
    out = found->second.text;
    return found->second.isUtf8;
}

bool LoadPool::decimal(const char* utf8, int length, Decimal& out)
{
    const std::string_view key(utf8, size_t(length));
    auto found = m_decimals.find(key);
    if (found == m_decimals.end()) {
        const QString text = textFromUtf8(QByteArrayView(utf8, length));
        PooledDecimal pooled{Decimal::fromExactText(text), true};
        if (!pooled.value) {
            pooled.value = Decimal::fromText(text); // rounded, when that is all that is wrong
            pooled.exact = false;
        }
        found = m_decimals.emplace(std::string(key), pooled).first;
    }
    out = found->second.value.value_or(Decimal());
    return found->second.exact;
}

sqlite::Statement* TableSpec::update(const sqlite::Database& db, quint64 columnSet)
{
    auto found = updates.find(columnSet);
    if (found != updates.end())
        return &found->second;
    QByteArray sets;
    auto add = [&](const QByteArray& name) {
        if (!sets.isEmpty())
            sets += ", ";
        sets += '"' + name + "\" = ?";
    };
    if (columnSet & idColumnBit)
        add("id");
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columnSet & (quint64(1) << c))
            add(columns[c].name);
    }
    const QByteArray sql = "UPDATE \"" + name + "\" SET " + sets + " WHERE pk = ?";
    Statement s = db.prepare(sql.constData());
    if (!s.isValid())
        return nullptr;
    return &updates.emplace(columnSet, std::move(s)).first->second;
}

const std::array<RecordType, recordTypeCount>& StoreSchema::loadOrder()
{
    using T = RecordType;
    static const std::array<RecordType, recordTypeCount> order = {
        T::Partner,        T::PartnerContact, T::Student,       T::CourseAttempt,      T::AdvisingMatter,
        T::MatterEvent,    T::AdvisingTask,   T::Interaction,   T::RequirementGroup,   T::AuditAdjustment,
        T::PlannedTerm,    T::LeavePeriod,    T::PlacementPlan, T::PracticumPlacement, T::CatalogCourse,
        T::CourseOffering, T::ProgramSOP,
    };
    return order;
}
