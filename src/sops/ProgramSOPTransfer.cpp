#include "sops/ProgramSOPTransfer.h"

#include "exchange/ExchangeFiles.h"
#include "model/JsonReader.h"
#include "model/ModelContext.h"
#include "model/OutsideFile.h"
#include "model/ProgramSOP.h"
#include "model/TextLimits.h"
#include "model/TextRules.h"
#include "sops/ProgramSOPValues.h"

#include <QCollator>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// ---- Writing ---------------------------------------------------------------------------------

void appendString(QByteArray& out, const QString& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '/':
            out.append("\\/");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out.append("\\u00");
                out.append(hex[(c >> 4) & 0xF]);
                out.append(hex[c & 0xF]);
            } else {
                out.append(c); // UTF-8 bytes stay as they are
            }
        }
    }
    out.append('"');
}

void appendKey(QByteArray& out, int depth, const char* key)
{
    out.append(QByteArray(depth * 2, ' '));
    out.append('"');
    out.append(key);
    out.append("\" : ");
}

void appendEntry(QByteArray& out, const ProgramSOPPayload& p)
{
    out.append("  {\n");
    appendKey(out, 2, "description");
    appendString(out, p.description);
    out.append(",\n");
    if (p.id) {
        appendKey(out, 2, "id");
        appendString(out, *p.id);
        out.append(",\n");
    }
    appendKey(out, 2, "lastUpdated");
    appendString(out, p.lastUpdated);
    out.append(",\n");
    appendKey(out, 2, "steps");
    if (p.steps.isEmpty()) {
        out.append("[]");
    } else {
        out.append("[\n");
        for (qsizetype i = 0; i < p.steps.size(); ++i) {
            out.append("      ");
            appendString(out, p.steps.at(i));
            out.append(i + 1 < p.steps.size() ? ",\n" : "\n");
        }
        out.append("    ]");
    }
    out.append(",\n");
    appendKey(out, 2, "title");
    appendString(out, p.title);
    out.append(",\n");
    appendKey(out, 2, "url");
    appendString(out, p.url);
    out.append("\n  }");
}

const QCollator& titleCollator()
{
    static const QCollator collator = [] {
        QCollator c(displayLocale());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

// ---- Reading ---------------------------------------------------------------------------------

QString quoted(QStringView key)
{
    return u'"' + key.toString() + u'"';
}

// A text of the file is refused when it holds a lone surrogate (an escape such as "\ud800" that
// is half of a pair: no character, and not writable as UTF-8) or is longer than its limit.
std::optional<QString> textFault(const QString& text, QStringView key, int number, qsizetype limit)
{
    if (!text.isValidUtf16())
        return QStringLiteral("Entry %1: %2 holds a lone surrogate escape, which is not a character.")
            .arg(number)
            .arg(quoted(key));
    if (text.size() > limit)
        return QStringLiteral("Entry %1: %2 is longer than %3 characters.")
            .arg(number)
            .arg(quoted(key))
            .arg(limit);
    return std::nullopt;
}

// The limit of each key: the stored field's (a description is the summary, each step at most
// all the steps together); an id and a date are short texts.
qsizetype keyLimit(QStringView key)
{
    if (key == u"title")
        return textLimit(RecordType::ProgramSOP, "title");
    if (key == u"description")
        return textLimit(RecordType::ProgramSOP, "summary");
    if (key == u"url")
        return textLimit(RecordType::ProgramSOP, "url");
    if (key == u"steps")
        return textLimit(RecordType::ProgramSOP, "stepsText");
    return maxShortTextLength;
}

// One member of an entry as read: absent, a text, or a value of another kind (null included).
struct Member {
    enum class State { absent, text, other };
    State state = State::absent;
    QString text;
};

// The "steps" member as read: its steps up to the first fault, and that fault.
struct Steps {
    bool present = false;
    std::optional<QString> fault; // the first step that is not text, or the first faulty text
    QStringList steps;
    qsizetype stored = 0; // the length of the steps as stored: trimmed, non-blank, one to a line
};

Result<QString, QString> requiredText(const Member& member, QStringView key, int number)
{
    if (member.state == Member::State::absent)
        return fail(QStringLiteral("Entry %1 has no %2.").arg(number).arg(quoted(key)));
    if (member.state != Member::State::text)
        return fail(QStringLiteral("Entry %1: %2 is not text.").arg(number).arg(quoted(key)));
    if (const auto fault = textFault(member.text, key, number, keyLimit(key)))
        return fail(*fault);
    return member.text;
}

Member readMember(JsonReader& json)
{
    Member member;
    if (json.peek() == JsonReader::Kind::string) {
        member.state = Member::State::text;
        member.text = json.readString();
    } else {
        member.state = Member::State::other;
        json.skip();
    }
    return member;
}

// Reads the steps one at a time: nothing past the first fault is kept, nor any step once the
// steps together are longer than they may be stored.
Steps readSteps(JsonReader& json, int number)
{
    Steps out;
    out.present = true;
    const auto notAList = [number] {
        return QStringLiteral("Entry %1: %2 is not a list of texts.").arg(number).arg(quoted(u"steps"));
    };
    if (json.peek() != JsonReader::Kind::array) {
        json.skip();
        out.fault = notAList();
        return out;
    }
    const qsizetype limit = keyLimit(u"steps");
    QString blank; // the last blank step kept: equal blank steps share its text
    json.beginArray();
    while (json.nextElement()) {
        if (out.fault || json.peek() != JsonReader::Kind::string) {
            json.skip();
            if (!out.fault)
                out.fault = notAList();
            continue;
        }
        QString step = json.readString();
        if (const auto fault = textFault(step, u"steps", number, limit)) {
            out.fault = *fault;
            continue;
        }
        if (out.stored > limit)
            continue; // refused once read to its end; nothing more is kept
        const qsizetype length = step.trimmed().size();
        if (length > 0)
            out.stored += (out.stored ? 1 : 0) + length;
        else if (step == blank)
            step = blank;
        else
            blank = step;
        out.steps.append(std::move(step));
    }
    return out;
}

// Reads one entry of the file, whatever it holds, and judges it. Keys other than the six are
// checked as JSON and dropped.
Result<ProgramSOPPayload, QString> readEntry(JsonReader& json, int number)
{
    if (json.peek() != JsonReader::Kind::object) {
        json.skip();
        return fail(QStringLiteral("Entry %1 is not an SOP.").arg(number));
    }
    Member id, title, description, url, lastUpdated;
    bool idNull = false;
    Steps steps;
    json.beginObject();
    while (const std::optional<QString> key = json.nextKey()) {
        if (*key == u"id") {
            idNull = json.peek() == JsonReader::Kind::null;
            id = readMember(json);
        } else if (*key == u"title") {
            title = readMember(json);
        } else if (*key == u"description") {
            description = readMember(json);
        } else if (*key == u"url") {
            url = readMember(json);
        } else if (*key == u"lastUpdated") {
            lastUpdated = readMember(json);
        } else if (*key == u"steps") {
            steps = readSteps(json, number);
        } else {
            json.skip();
        }
    }
    if (json.hasError())
        return fail(QString());

    ProgramSOPPayload p;
    if (id.state == Member::State::text) {
        p.id = id.text;
        if (const auto fault = textFault(*p.id, u"id", number, keyLimit(u"id")))
            return fail(*fault);
    } else if (id.state == Member::State::other && !idNull) {
        return fail(QStringLiteral("Entry %1: %2 is not text.").arg(number).arg(quoted(u"id")));
    }

    const std::pair<QStringView, std::pair<const Member*, QString*>> texts[] = {
        {u"title", {&title, &p.title}},
        {u"description", {&description, &p.description}},
        {u"url", {&url, &p.url}},
        {u"lastUpdated", {&lastUpdated, &p.lastUpdated}}};
    for (const auto& [key, member] : texts) {
        auto text = requiredText(*member.first, key, number);
        if (!text)
            return fail(text.error());
        *member.second = std::move(*text);
    }

    if (!steps.present)
        return fail(QStringLiteral("Entry %1 has no %2.").arg(number).arg(quoted(u"steps")));
    if (steps.fault)
        return fail(*steps.fault);
    // The steps are stored trimmed, without the blank ones, one to a line: that text too must fit.
    if (steps.stored > keyLimit(u"steps"))
        return fail(QStringLiteral("Entry %1: %2 together are longer than %3 characters.")
                        .arg(number)
                        .arg(quoted(u"steps"))
                        .arg(keyLimit(u"steps")));
    p.steps = std::move(steps.steps);
    return p;
}

// ---- Merging ---------------------------------------------------------------------------------

// The id of an entry: canonical UUID text (36 characters, either case); null for anything else.
QUuid fileId(const QString& text)
{
    return text.size() == 36 ? QUuid::fromString(text) : QUuid();
}

// The stored procedures by their current title, each title's in the order the store returned
// them, kept up to date as the import renames them: finding the first one of a title takes
// constant time, so an import is linear in the file.
class StoredTitles {
public:
    explicit StoredTitles(const QList<ProgramSOP*>& stored)
        : m_stored(stored)
    {
        m_positions.reserve(stored.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            m_positions.insert(stored.at(i), i);
            m_byTitle[stored.at(i)->title()].append(i);
        }
    }

    ProgramSOP* first(const QString& title) const
    {
        const auto it = m_byTitle.constFind(title);
        return it == m_byTitle.cend() || it->isEmpty() ? nullptr : m_stored.at(it->constFirst());
    }

    // Files sop, when it is a stored one, under its new title (call before the title changes).
    void rename(const ProgramSOP* sop, const QString& title)
    {
        const auto position = m_positions.constFind(sop);
        if (position == m_positions.cend())
            return;
        m_byTitle[sop->title()].removeOne(*position);
        QList<qsizetype>& positions = m_byTitle[title];
        positions.insert(std::lower_bound(positions.begin(), positions.end(), *position), *position);
    }

private:
    const QList<ProgramSOP*>& m_stored;
    QHash<const ProgramSOP*, qsizetype> m_positions;
    QHash<QString, QList<qsizetype>> m_byTitle; // positions in m_stored, ascending
};

} // namespace

ProgramSOPPayload ProgramSOPPayload::of(const ProgramSOP& sop)
{
    return {uuidText(sop.id()),
            sop.title(),
            sop.summary(),
            sop.url(),
            ProgramSOPValues::steps(sop),
            ProgramSOPValues::sopDateText(sop.lastUpdated())};
}

namespace ProgramSOPTransfer {

static QList<const ProgramSOP*> inFileOrder(const QList<const ProgramSOP*>& sops)
{
    QList<const ProgramSOP*> ordered = sops;
    const QCollator& collator = titleCollator();
    std::stable_sort(ordered.begin(), ordered.end(), [&collator](const ProgramSOP* a, const ProgramSOP* b) {
        return collator.compare(a->title(), b->title()) < 0;
    });
    return ordered;
}

std::optional<QString> exportRefusal(const QList<const ProgramSOP*>& sops)
{
    struct Field {
        QByteArray property;
        QString name;
        std::function<QString(const ProgramSOP&)> shown;
    };
    static const QList<Field> fields = {
        {"id", QStringLiteral("ID"), [](const ProgramSOP& s) { return uuidText(s.id()); }},
        {"title", QStringLiteral("Title"), [](const ProgramSOP& s) { return s.title(); }},
        {"summary", QStringLiteral("Description"), [](const ProgramSOP& s) { return s.summary(); }},
        {"url", QStringLiteral("URL"), [](const ProgramSOP& s) { return s.url(); }},
        {"stepsText", QStringLiteral("Steps"), [](const ProgramSOP& s) { return s.stepsText(); }},
        {"lastUpdated", QStringLiteral("Last updated"),
         [](const ProgramSOP& s) { return ProgramSOPValues::sopDateText(s.lastUpdated()); }},
    };
    for (const ProgramSOP* sop : inFileOrder(sops)) {
        const auto label = [sop]() -> QString { return u"SOP \u201C" + sop->title() + u'\u201D'; };
        const ModelContext* context = sop->context();
        if (context && context->hasUnreadableFields()) {
            const QList<QByteArray> unreadable = context->unreadableFields(sop);
            for (const Field& f : fields) {
                if (!unreadable.contains(f.property))
                    continue;
                return f.property == "id" ? unreadableIDExportMessage(label(), f.name, f.shown(*sop))
                                          : unreadableExportMessage(label(), f.name, f.shown(*sop));
            }
        }
        // The file holds the local day in four digits (sopDateText): a day of another year would
        // be written as none, which the import takes as the day of the import.
        const QDate day = sop->lastUpdated().toLocalTime().date();
        const std::optional<OutsideYears> side =
            day.isValid() ? outsideExchangedYears(day.year()) : std::nullopt;
        if (side)
            return unwritableDateExportMessage(label(), QStringLiteral("Last updated"), *side, false);
    }
    return std::nullopt;
}

QByteArray exportJSON(const QList<const ProgramSOP*>& sops)
{
    const QList<const ProgramSOP*> ordered = inFileOrder(sops);
    if (ordered.isEmpty())
        return QByteArrayLiteral("[]");
    QByteArray out("[\n");
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        appendEntry(out, ProgramSOPPayload::of(*ordered.at(i)));
        out.append(i + 1 < ordered.size() ? ",\n" : "\n");
    }
    out.append(']');
    return out;
}

Result<QList<ProgramSOPPayload>, QString> decode(const QByteArray& bytes)
{
    // The entries are read and judged one at a time, as the text goes: the file is never held as
    // a document, and after the first entry that is refused nothing more is kept (the rest is
    // still read, so that a text that is not JSON is reported as such, as before).
    JsonReader json(bytes);
    const JsonReader::Kind top = json.peek();
    QList<ProgramSOPPayload> payloads;
    std::optional<QString> refused;
    if (top == JsonReader::Kind::array) {
        json.beginArray();
        int number = 0;
        while (json.nextElement()) {
            ++number;
            if (refused) {
                json.skip();
                continue;
            }
            auto payload = readEntry(json, number);
            if (payload) {
                payloads.append(std::move(*payload));
            } else if (!json.hasError()) {
                refused = payload.error();
                payloads = {};
            }
        }
    } else {
        json.skip();
    }
    if (!json.finish()) {
        const QJsonParseError error = json.error();
        return fail(QStringLiteral("The file is not valid JSON (%1 at character %2).")
                        .arg(error.errorString())
                        .arg(error.offset));
    }
    if (top != JsonReader::Kind::array)
        return fail(QStringLiteral("The file does not hold a list of SOPs."));
    if (refused)
        return fail(*refused);
    return payloads;
}

Result<QList<ProgramSOPPayload>, QString> readFile(const QString& path)
{
    const auto bytes = readOutsideFile(path, maxFileBytes);
    if (!bytes)
        return fail(bytes.error().text());
    return decode(*bytes);
}

Result<void, QString> checkExportSize(const QString& name, qint64 bytes, qint64 limit)
{
    if (bytes <= limit)
        return {};
    return fail(u'\u201C' + name + u'\u201D' +
                QStringLiteral(" would be larger than %1, the most that an import reads from it, so nothing "
                               "was exported.")
                    .arg(byteLimitText(limit)));
}

Result<void, QString> writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString message = file.errorString();
        file.cancelWriting();
        return fail(message);
    }
    if (!file.commit())
        return fail(file.errorString());
    return {};
}

Result<ImportCounts, SaveError> importPayloads(ModelContext& context,
                                               const QList<ProgramSOPPayload>& payloads, const QDateTime& now)
{
    // The stored procedures, fetched once: additions of this import are never matched by title.
    const QList<ProgramSOP*> stored = context.fetchOrEmpty<ProgramSOP>();
    QHash<QUuid, ProgramSOP*> storedById;
    storedById.reserve(stored.size());
    for (ProgramSOP* sop : stored)
        storedById.insert(sop->id(), sop);
    StoredTitles titles(stored);
    // Additions that carry a file id: a second entry with the same id updates the first one's record.
    QHash<QUuid, ProgramSOP*> addedById;
    const ContextSnapshot before = context.snapshot();

    ImportCounts counts;
    for (const ProgramSOPPayload& payload : payloads) {
        const QString title = payload.title.trimmed();
        if (title.isEmpty())
            continue;

        const QUuid id = payload.id ? fileId(*payload.id) : QUuid();
        ProgramSOP* target = nullptr;
        if (!id.isNull()) {
            target = storedById.value(id);
            if (!target)
                target = addedById.value(id);
        } else {
            target = titles.first(title);
        }

        if (target) {
            ++counts.updated;
        } else {
            auto fresh = std::make_unique<ProgramSOP>(QString(), QString(), QString(), QStringList(), now);
            if (!id.isNull())
                fresh->setId(id);
            target = context.insert(std::move(fresh));
            if (!id.isNull())
                addedById.insert(id, target);
            ++counts.added;
        }

        QStringList steps;
        for (const QString& step : payload.steps) {
            const QString trimmed = step.trimmed();
            if (!trimmed.isEmpty())
                steps.append(trimmed);
        }
        if (target->title() != title)
            titles.rename(target, title);
        target->setTitle(title);
        target->setSummary(payload.description.trimmed());
        target->setUrl(payload.url.trimmed());
        target->setStepsText(steps.join(u'\n'));
        target->setLastUpdated(ProgramSOPValues::parseSOPDate(payload.lastUpdated).value_or(now));
    }

    if (auto saved = context.saveOrRestore(before); !saved)
        return fail(saved.error());
    return counts;
}

} // namespace ProgramSOPTransfer
