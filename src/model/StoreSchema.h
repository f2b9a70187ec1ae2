#pragma once

// Internal to the model: how each record type maps onto the store's tables, and the
// prepared statements that read and write them. Not for use outside src/model.

#include "model/Record.h"
#include "model/Sqlite.h"
#include "model/TextLimits.h"

#include "model/Decimal.h"
#include <QByteArray>

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// pk -> record, per type, once every table of a store has been read.
struct LoadIndex {
    std::array<std::vector<Record*>, recordTypeCount> byPk;
    Record* get(RecordType type, qint64 pk) const
    {
        const auto& v = byPk[int(type)];
        return pk > 0 && pk < qint64(v.size()) ? v[pk] : nullptr;
    }
};

// Memory for loaded records, taken from large blocks instead of one allocation per record (and
// released only as a whole). One per loading thread; merged into the context's when done.
class RecordMemory {
public:
    void* allocate(size_t size)
    {
        size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        if (m_left < size) {
            const size_t block = std::max(size, blockSize);
            m_blocks.push_back(std::make_unique<std::max_align_t[]>(block / sizeof(std::max_align_t) + 1));
            m_next = reinterpret_cast<char*>(m_blocks.back().get());
            m_left = block;
        }
        void* out = m_next;
        m_next += size;
        m_left -= size;
        return out;
    }
    void takeOver(RecordMemory& other)
    {
        std::move(other.m_blocks.begin(), other.m_blocks.end(), std::back_inserter(m_blocks));
        other.m_blocks.clear();
        other.m_left = 0;
    }

private:
    static constexpr size_t blockSize = 1 << 20;
    std::vector<std::unique_ptr<std::max_align_t[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_left = 0;
};

// What one loading thread keeps while it reads rows: equal texts and decimals are decoded once
// and shared (implicitly) by every record that holds them, so that the repeated course codes,
// terms, grades and catalog years of a caseload cost their memory once.
class LoadPool {
public:
    // The text of stored bytes into out; false when they are not UTF-8 (out then has a
    // replacement character for each sequence that is not).
    bool text(const char* utf8, int length, QString& out);
    // The decimal whose plain text the bytes are into out; false when they are not one
    // (Decimal::fromExactText), and out is then the number rounded to the digits kept, or 0.
    bool decimal(const char* utf8, int length, Decimal& out);

private:
    struct PooledText {
        QString text;
        bool isUtf8;
    };
    struct PooledDecimal {
        std::optional<Decimal> value;
        bool exact;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, PooledText, Hash, std::equal_to<>> m_texts;
    std::unordered_map<std::string, PooledDecimal, Hash, std::equal_to<>> m_decimals;
};

struct ColumnSpec {
    QByteArray name;
    QByteArray sqlType;
    std::function<void(const Record*, sqlite::Statement&, int)> bind;
    // Reads the column into the record; false when the column holds no value of the field's type,
    // which then holds another in its place (see ModelContext::unreadableFields). A to-one
    // relationship is read as the target's pk and made a pointer by resolve() once every table
    // has been read, which is false when the pk names no record.
    std::function<bool(Record*, const sqlite::Statement&, int, LoadPool&)> read;
    std::function<bool(Record*, const LoadIndex&)> resolve; // relationships only
    // Dates are read as UTC and made local time by localize() (see Codec<QDateTime>).
    std::function<void(Record*)> localize; // dates only
    // The value differs from the one kept when the record was first changed since its last save
    // (true when nothing was kept).
    std::function<bool(const Record*)> changed;
    // Text columns only: the length of the text held (0 for none), and the field's entry in the
    // table of text limits (nullptr for a text column the table misses).
    std::function<qsizetype(const Record*)> textLength;
    const TextFieldLimit* textLimit = nullptr;
};

struct BlobSpec {
    QByteArray table; // side table holding the bytes, one row per present value
    std::function<LazyBlob&(Record*)> field;
};

struct BlobStatements {
    sqlite::Statement insert, remove, select;
};

// A set of a record's fields is a set of bits: bit i for columns[i], idColumnBit for the id and,
// from linksBit down, one bit for each many-to-many list the record owns (JoinSpec::fieldBit).
struct TableSpec {
    static constexpr quint64 idColumnBit = quint64(1) << 63;
    static constexpr quint64 linksBit = quint64(1) << 62;
    RecordType type;
    QByteArray name;
    std::vector<ColumnSpec> columns;
    std::vector<BlobSpec> blobs;
    std::vector<BlobStatements> blobStatements; // one per blob, made by prepare()
    // Constructs a record of the type for loading at memory of recordSize bytes.
    std::function<Record*(void*)> constructForLoad;
    size_t recordSize = 0;
    sqlite::Statement insert, remove, maxPk;
    // UPDATE statements by the set of columns they write (bit i: columns[i]; bit 63: id), made
    // when first needed, so that a save writes only what changed.
    std::unordered_map<quint64, sqlite::Statement> updates;
    sqlite::Statement* update(const sqlite::Database& db, quint64 columns);
};

// A many-to-many link stored as (owner pk, target pk) rows; the owner keeps the list.
struct JoinSpec {
    QByteArray field; // the owner's property
    quint64 fieldBit = 0;
    QByteArray table;
    RecordType owner;
    RecordType target;
    std::function<QList<Record*>(const Record*)> targets;
    // The targets kept when the owner was first changed since its last save; none when not kept.
    std::function<std::optional<QList<Record*>>(const Record*)> storedTargets;
    std::function<void(Record*, Record*)> appendLoaded; // owner, target: stored side only
    sqlite::Statement insert, removeOwner, removeTarget, removePair;
};

struct StoreSchema {
    std::array<TableSpec, recordTypeCount> tables;
    std::vector<JoinSpec> joins;

    StoreSchema();
    // The CREATE statements of a new store.
    QByteArray createSql() const;
    // Prepares every statement; on failure returns SQLite's reason for the first one that failed.
    std::optional<QString> prepare(const sqlite::Database& db);
    // Table load order: every to-one target is loaded before the records that name it.
    static const std::array<RecordType, recordTypeCount>& loadOrder();
};
