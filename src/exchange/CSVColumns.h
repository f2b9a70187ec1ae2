#pragma once

// The column model: every exchanged CSV file is a table of one record type, and each of its
// columns is a Column: a header and three operations,
//   get       record → the cell text that export writes,
//   validate  cell text and resolver → nothing, or the one message the preview shows,
//   set       writes a cell into a record; never fails, and where the cell does not convert it
//             leaves the record as the column's kind says.
// Column lists are built once and shared; a column keeps no state of one import (that travels
// in the RecordResolver passed to validate and set). One generic procedure serves every table.
//
// The kinds below build the operations from a property's getter and setter (member pointers or
// any callables), and name the stored property the column shows: a text column through its
// textField, the others with their field argument. Cells are taken exactly as given; only the
// codecs trim where their rules say.
//
// kind                   get                 check                        set
// text                   as stored           textLengthCheck (its limit)  the cell, untrimmed
// wholeNumber            digits              wholeNumberCheck             a whole number; else left
// decimal                decimalText         requiredDecimalCheck(header) a number; else left
// optionalDecimal        decimalText / ""    optionalDecimalCheck         number; blank clears; else left
// date                   dateText            requiredDateCheck(header)    a date; else left
// optionalDate           dateText / ""       optionalDateCheck            date; blank clears; else left
// yesNo                  Yes / No            yesNoCheck                   true/false; else left
// optionalYesNo          Yes / No / ""       yesNoCheck                   true/false; blank clears; else left
// enumeration            title               titleCheck                   an exact title; else left
// optionalEnumeration    title / ""          optionalTitleCheck           an exact title; else cleared
// …Link                  linkIDText          the link check of its type   the link rule of its type
// …List                  idListText          idListCheck(header, has)     the list rule of its type

#include "exchange/CellCodecs.h"
#include "exchange/ExchangeFiles.h"
#include "exchange/RecordResolver.h"
#include "model/ModelContext.h"
#include "model/Moments.h"
#include "model/TextLimits.h"

#include <QString>

#include <functional>
#include <optional>

template<typename T> struct Column {
    QString header;
    std::function<QString(const T&)> get;
    std::function<CSV::CheckMessage(QStringView cell, const RecordResolver&)> validate;
    std::function<void(T& record, QStringView cell, const RecordResolver&)> set;
    // A text column's limit, which its check applies (0 for the other kinds). The export judges
    // every text it writes by it, so that it never writes a cell the import refuses: the other
    // kinds write a typed value in the one form their parsers read back.
    qsizetype maxLength = 0;
    // The record's property the column shows, as the store names it: the export refuses a record
    // whose stored value of it could not be read (unreadableFieldMessage below).
    QByteArray field;
    // A date column's date of a record (none for no date): the export refuses a record whose date
    // the file cannot hold (cellExportRefusal below), which no cell would give back as stored.
    // Empty for the other kinds.
    std::function<std::optional<QDateTime>(const T&)> date = {};
};

// ---- Link checks --------------------------------------------------------------------------
// An id is well-formed when the cell, untrimmed, is an id (the empty cell is not); it is known
// when the resolver's has-operation answers true (stored, inserted by the running apply, or
// registered as incoming).

namespace CSV {

CheckMessage studentIDCheck(QStringView cell, const RecordResolver& resolver);
CheckMessage optionalStudentIDCheck(QStringView cell, const RecordResolver& resolver);
CheckMessage matterIDCheck(QStringView cell, const RecordResolver& resolver);
CheckMessage courseIDCheck(QStringView cell, const RecordResolver& resolver);
CheckMessage optionalGroupIDCheck(QStringView cell, const RecordResolver& resolver);
// Named by the column's header; a blank cell is "<header> is required." when required.
CheckMessage partnerIDCheck(QStringView header, bool required, QStringView cell,
                            const RecordResolver& resolver);

using HasOperation = bool (RecordResolver::*)(const QUuid&) const;
// The first piece that is not a well-formed, known id: "<header> contains unknown ID <piece>.".
CheckMessage idListCheck(QStringView header, HasOperation has, QStringView cell,
                         const RecordResolver& resolver);

// ---- Link set rules -----------------------------------------------------------------------
// Here an id is known only when its record is in the resolver's map (stored, or inserted and
// recorded by the running apply); incoming ids never make a link.

// What a link cell does to the link: leave it (none), remove it (nullptr) or link a record.
template<typename R> using LinkChange = std::optional<R*>;

enum class BlankCell { keepsLink, clearsLink };

// Known: linked. Blank: kept or removed by the flag. Otherwise left as it is.
LinkChange<Student> studentLinkChange(QStringView cell, const RecordResolver& resolver, BlankCell blank);
// Known: linked. Otherwise left as it is.
LinkChange<AdvisingMatter> matterLinkChange(QStringView cell, const RecordResolver& resolver);
LinkChange<CatalogCourse> courseLinkChange(QStringView cell, const RecordResolver& resolver);
// Known: linked. Otherwise (blank included) removed.
LinkChange<RequirementGroup> groupLinkChange(QStringView cell, const RecordResolver& resolver);
LinkChange<Partner> partnerLinkChange(QStringView cell, const RecordResolver& resolver);

// The records of every well-formed, known piece, in the cell's order; other pieces skipped.
template<typename R> QList<R*> linkList(QStringView cell, const RecordResolver& resolver)
{
    QList<R*> records;
    for (QStringView piece : idListPieces(cell)) {
        if (const std::optional<QUuid> id = parseID(piece)) {
            if (R* record = resolver.find<R>(*id))
                records.append(record);
        }
    }
    return records;
}

} // namespace CSV

// ---- Column kinds -------------------------------------------------------------------------

namespace columns {

enum class Requirement { required, optional };

namespace detail {
template<typename T, typename Set, typename V> void assign(Set& set, T& record, V&& value)
{
    std::invoke(set, record, std::forward<V>(value));
}
template<typename T, typename Set, typename R>
void apply(Set& set, T& record, const CSV::LinkChange<R>& change)
{
    if (change)
        std::invoke(set, record, *change);
}
inline QByteArray fieldName(std::string_view property)
{
    return QByteArray(property.data(), qsizetype(property.size()));
}
} // namespace detail

// A text of at most the field's limit in the table of text limits (model/TextLimits.h), so that
// the import takes back every text the store can hold.
template<typename T, typename Get, typename Set>
Column<T> text(QString header, Get get, Set set, TextField field)
{
    const qsizetype maxLength = field.limit;
    return {std::move(header),
            [get](const T& r) { return QString(std::invoke(get, r)); },
            [maxLength](QStringView cell, const RecordResolver&) {
                return CSV::textLengthCheck(cell, maxLength);
            },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                detail::assign(set, r, cell.toString());
            },
            maxLength,
            detail::fieldName(field.property)};
}

template<typename T, typename Get, typename Set>
Column<T> wholeNumber(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) { return CSV::wholeNumberText(std::invoke(get, r)); },
            [](QStringView cell, const RecordResolver&) { return CSV::wholeNumberCheck(cell); },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                if (const std::optional<qint64> v = CSV::parseWholeNumber(cell))
                    detail::assign(set, r, *v);
            },
            0,
            field};
}

template<typename T, typename Get, typename Set>
Column<T> decimal(QString header, const char* field, Get get, Set set)
{
    return {
        header,
        [get](const T& r) { return decimalText(Decimal(std::invoke(get, r))); },
        [header](QStringView cell, const RecordResolver&) { return CSV::requiredDecimalCheck(header, cell); },
        [set](T& r, QStringView cell, const RecordResolver&) mutable {
            const CSV::Parsed<Decimal> p = CSV::parseDecimal(cell);
            if (p.hasValue())
                detail::assign(set, r, p.value);
        },
        0,
        field};
}

template<typename T, typename Get, typename Set>
Column<T> optionalDecimal(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) { return decimalText(std::optional<Decimal>(std::invoke(get, r))); },
            [](QStringView cell, const RecordResolver&) { return CSV::optionalDecimalCheck(cell); },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                const CSV::Parsed<Decimal> p = CSV::parseDecimal(cell);
                if (p.isRecognized())
                    detail::assign(set, r, p.hasValue() ? std::optional<Decimal>(p.value) : std::nullopt);
            },
            0,
            field};
}

template<typename T, typename Get, typename Set>
Column<T> date(QString header, const char* field, Get get, Set set)
{
    return {
        header,
        [get](const T& r) { return CSV::dateText(QDateTime(std::invoke(get, r))); },
        [header](QStringView cell, const RecordResolver&) { return CSV::requiredDateCheck(header, cell); },
        [set](T& r, QStringView cell, const RecordResolver&) mutable {
            const CSV::Parsed<QDateTime> p = CSV::parseDate(cell);
            if (p.hasValue())
                detail::assign(set, r, p.value);
        },
        0,
        field,
        [get](const T& r) { return std::optional<QDateTime>(std::invoke(get, r)); }};
}

template<typename T, typename Get, typename Set>
Column<T> optionalDate(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) { return CSV::dateText(std::optional<QDateTime>(std::invoke(get, r))); },
            [](QStringView cell, const RecordResolver&) { return CSV::optionalDateCheck(cell); },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                const CSV::Parsed<QDateTime> p = CSV::parseDate(cell);
                if (p.isRecognized())
                    detail::assign(set, r, p.hasValue() ? std::optional<QDateTime>(p.value) : std::nullopt);
            },
            0,
            field,
            [get](const T& r) { return std::optional<QDateTime>(std::invoke(get, r)); }};
}

template<typename T, typename Get, typename Set>
Column<T> yesNo(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) { return CSV::yesNoText(bool(std::invoke(get, r))); },
            [](QStringView cell, const RecordResolver&) { return CSV::yesNoCheck(cell); },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                const CSV::Parsed<bool> p = CSV::parseBool(cell);
                if (p.hasValue())
                    detail::assign(set, r, p.value);
            },
            0,
            field};
}

template<typename T, typename Get, typename Set>
Column<T> optionalYesNo(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) { return CSV::yesNoText(std::optional<bool>(std::invoke(get, r))); },
            [](QStringView cell, const RecordResolver&) { return CSV::yesNoCheck(cell); },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                const CSV::Parsed<bool> p = CSV::parseBool(cell);
                if (p.isRecognized())
                    detail::assign(set, r, p.hasValue() ? std::optional<bool>(p.value) : std::nullopt);
            },
            0,
            field};
}

template<typename T, typename E, typename Get, typename Set>
Column<T> enumeration(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) { return title<E>(std::invoke(get, r)); },
            [](QStringView cell, const RecordResolver&) { return CSV::titleCheck<E>(cell); },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                if (const std::optional<E> e = fromTitle<E>(cell))
                    detail::assign(set, r, *e);
            },
            0,
            field};
}

template<typename T, typename E, typename Get, typename Set>
Column<T> optionalEnumeration(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) {
                const std::optional<E> e = std::invoke(get, r);
                return e ? title<E>(*e) : QString();
            },
            [](QStringView cell, const RecordResolver&) { return CSV::optionalTitleCheck<E>(cell); },
            [set](T& r, QStringView cell, const RecordResolver&) mutable {
                detail::assign(set, r, fromTitle<E>(cell));
            },
            0,
            field};
}

// A link to a Student: studentIDCheck or optionalStudentIDCheck; a blank cell keeps or clears.
template<typename T, typename Get, typename Set>
Column<T> studentLink(QString header, const char* field, Get get, Set set, Requirement requirement,
                      CSV::BlankCell blank)
{
    return {std::move(header),
            [get](const T& r) { return CSV::linkIDText(std::invoke(get, r)); },
            [requirement](QStringView cell, const RecordResolver& resolver) {
                return requirement == Requirement::required ? CSV::studentIDCheck(cell, resolver)
                                                            : CSV::optionalStudentIDCheck(cell, resolver);
            },
            [set, blank](T& r, QStringView cell, const RecordResolver& resolver) mutable {
                detail::apply(set, r, CSV::studentLinkChange(cell, resolver, blank));
            },
            0,
            field};
}

// A required link to an AdvisingMatter (matterIDCheck); anything but a known id leaves it.
template<typename T, typename Get, typename Set>
Column<T> matterLink(QString header, const char* field, Get get, Set set)
{
    return {
        std::move(header),
        [get](const T& r) { return CSV::linkIDText(std::invoke(get, r)); },
        [](QStringView cell, const RecordResolver& resolver) { return CSV::matterIDCheck(cell, resolver); },
        [set](T& r, QStringView cell, const RecordResolver& resolver) mutable {
            detail::apply(set, r, CSV::matterLinkChange(cell, resolver));
        },
        0,
        field};
}

// A required link to a CatalogCourse (courseIDCheck); anything but a known id leaves it.
template<typename T, typename Get, typename Set>
Column<T> courseLink(QString header, const char* field, Get get, Set set)
{
    return {
        std::move(header),
        [get](const T& r) { return CSV::linkIDText(std::invoke(get, r)); },
        [](QStringView cell, const RecordResolver& resolver) { return CSV::courseIDCheck(cell, resolver); },
        [set](T& r, QStringView cell, const RecordResolver& resolver) mutable {
            detail::apply(set, r, CSV::courseLinkChange(cell, resolver));
        },
        0,
        field};
}

// An optional link to a RequirementGroup (optionalGroupIDCheck); anything but a known id removes it.
template<typename T, typename Get, typename Set>
Column<T> groupLink(QString header, const char* field, Get get, Set set)
{
    return {std::move(header),
            [get](const T& r) { return CSV::linkIDText(std::invoke(get, r)); },
            [](QStringView cell, const RecordResolver& resolver) {
                return CSV::optionalGroupIDCheck(cell, resolver);
            },
            [set](T& r, QStringView cell, const RecordResolver& resolver) mutable {
                detail::apply(set, r, CSV::groupLinkChange(cell, resolver));
            },
            0,
            field};
}

// A link to a Partner (partnerIDCheck with the header); anything but a known id removes it.
template<typename T, typename Get, typename Set>
Column<T> partnerLink(QString header, const char* field, Get get, Set set, Requirement requirement)
{
    return {header,
            [get](const T& r) { return CSV::linkIDText(std::invoke(get, r)); },
            [header, requirement](QStringView cell, const RecordResolver& resolver) {
                return CSV::partnerIDCheck(header, requirement == Requirement::required, cell, resolver);
            },
            [set](T& r, QStringView cell, const RecordResolver& resolver) mutable {
                detail::apply(set, r, CSV::partnerLinkChange(cell, resolver));
            },
            0,
            field};
}

// A to-many link to records of type R (a Partner, AdvisingMatter or CatalogCourse list): the
// list becomes the known records the cell names, in its order, so a blank cell empties it.
template<typename T, typename R, typename Get, typename Set>
Column<T> linkList(QString header, const char* field, Get get, Set set)
{
    return {header,
            [get](const T& r) { return CSV::idListText(std::invoke(get, r)); },
            [header](QStringView cell, const RecordResolver& resolver) {
                return CSV::idListCheck(header, &RecordResolver::has<R>, cell, resolver);
            },
            [set](T& r, QStringView cell, const RecordResolver& resolver) mutable {
                detail::assign(set, r, CSV::linkList<R>(cell, resolver));
            },
            0,
            field};
}

} // namespace columns

// ---- Values the store holds but the load could not read -----------------------------------

namespace detail {
template<typename T> const Column<T>& columnOf(const Column<T>& column)
{
    return column;
}
template<typename T> const Column<T>& columnOf(const Column<T>* column)
{
    return *column;
}
} // namespace detail

// The refusal of an export that would write record as its row (its id under idHeader, then
// columns, Column<T>s or pointers to them) when its context could not read one of those fields
// from the store (ModelContext::unreadableFields): the row would pass off the value shown in its
// place as the stored one. Names the first such field in the row's order, with the record as
// label() names it (unreadableExportMessage); none for a record whose fields were all read, as
// every record of a store Orvane wrote.
template<typename T, typename Columns, typename Label>
std::optional<QString> unreadableFieldMessage(const T& record, const QString& idHeader,
                                              const Columns& columns, Label&& label)
{
    const ModelContext* context = record.context();
    if (!context || !context->hasUnreadableFields())
        return std::nullopt;
    const QList<QByteArray> fields = context->unreadableFields(&record);
    if (fields.isEmpty())
        return std::nullopt;
    if (fields.contains(QByteArrayLiteral("id")))
        return unreadableIDExportMessage(label(), idHeader, uuidText(record.id()));
    for (const auto& c : columns) {
        const Column<T>& column = detail::columnOf(c);
        if (fields.contains(column.field))
            return unreadableExportMessage(label(), column.header, column.get(record));
    }
    return std::nullopt;
}

// The refusal of an export that would write cell as column's cell of record, which label() names,
// when the import would not read back the value stored: a text longer than the import takes
// (overLongExportMessage), or a date outside the years the file holds
// (unwritableDateExportMessage). None for every other cell.
template<typename T, typename Label>
std::optional<QString> cellExportRefusal(const Column<T>& column, const T& record, QStringView cell,
                                         Label&& label)
{
    if (column.maxLength > 0 && cell.size() > column.maxLength)
        return overLongExportMessage(label(), column.header, column.maxLength);
    if (column.date) {
        const std::optional<QDateTime> date = column.date(record);
        const std::optional<OutsideYears> side =
            date && date->isValid() ? outsideExchangedYears(*date) : std::nullopt;
        if (side)
            return unwritableDateExportMessage(label(), column.header, *side, true);
    }
    return std::nullopt;
}
