#include "ui/ControlIdentity.h"

#include "ui/TabOrder.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr char recordProperty[] = "orvaneRecord";
constexpr char deletesProperty[] = "orvaneDeletes";
constexpr char listProperty[] = "orvaneList";

// The namespace of the names of lists (markList).
const QUuid listNamespace = QUuid::fromString(u"{6F1C6C0B-5A53-4F57-9C3E-2D0A8E4B7A11}");

} // namespace

QString controlShownText(const QWidget* widget)
{
    const QVariant text = widget->property("text");
    if (text.isValid() && text.canConvert<QString>())
        return text.toString();
    return widget->accessibleName();
}

void markRecord(QWidget* widget, const QUuid& record)
{
    widget->setProperty(recordProperty, QVariant::fromValue(record));
}

void markList(QWidget* widget, QStringView name)
{
    markRecord(widget, QUuid::createUuidV5(listNamespace, name.toString()));
    widget->setProperty(listProperty, true);
    // Left empty, it may hold the focus itself: Tab goes on from it to what follows it.
    passFocusOnByTab(widget);
}

void markDeletes(QWidget* control)
{
    control->setProperty(deletesProperty, true);
}

bool deletesRecord(const QWidget* control)
{
    return control->property(deletesProperty).toBool();
}

namespace {

bool isList(const QWidget* widget)
{
    return widget->property(listProperty).toBool();
}

// The records of the cards and rows that hold widget (itself included), outermost first; the
// lists among them only when withLists.
QList<QUuid> heldRecords(const QWidget* widget, bool withLists)
{
    QList<QUuid> records;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const QVariant mark = w->property(recordProperty); mark.isValid() && (withLists || !isList(w)))
            records.prepend(mark.value<QUuid>());
        if (w->isWindow())
            break;
    }
    return records;
}

} // namespace

QList<QUuid> recordsOf(const QWidget* widget)
{
    return heldRecords(widget, true);
}

ControlIdentity ControlIdentity::of(const QWidget* control)
{
    ControlIdentity identity{control->metaObject()->className(), control->objectName(),
                             controlShownText(control), recordsOf(control), heldRecords(control, false)};
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (isList(w)) {
            identity.listDepth = recordsOf(w).size();
            break;
        }
    }
    return identity;
}

bool ControlIdentity::matches(const QWidget* widget) const
{
    return widget->metaObject()->className() == className && widget->objectName() == name &&
           controlShownText(widget) == text && recordsOf(widget) == records;
}

bool ControlIdentity::matchesInAnyList(const QWidget* widget) const
{
    return widget->metaObject()->className() == className && widget->objectName() == name &&
           controlShownText(widget) == text && heldRecords(widget, false) == ownRecords;
}

qsizetype ControlIdentity::sharedRecords(const QWidget* widget) const
{
    if (records.isEmpty())
        return 0;
    const QList<QUuid> held = recordsOf(widget);
    const auto [mine, theirs] = std::mismatch(records.cbegin(), records.cend(), held.cbegin(), held.cend());
    return mine - records.cbegin();
}

qint64 squaredDistance(QPoint from, QPoint to)
{
    const QPoint offset = to - from;
    return qint64(offset.x()) * offset.x() + qint64(offset.y()) * offset.y();
}

namespace {

QRect placeOf(const QWidget* widget, const QWidget* from)
{
    return QRect(widget->mapTo(from, QPoint()), widget->size());
}

QList<QWidget*> alikeUnder(const QWidget* scope, const ControlIdentity& identity,
                           const ControlTrace::Accept& accept)
{
    QList<QWidget*> alike;
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (identity.matches(w) && accept(w))
            alike << w;
    }
    return alike;
}

// Whether held (the records of a widget) reaches as deep as records and shares its outer ones:
// a widget of the innermost record's row, or of a row beside it.
bool sharesOuterRecords(const QList<QUuid>& held, const QList<QUuid>& records)
{
    return !records.isEmpty() && held.size() >= records.size() &&
           std::equal(records.cbegin(), records.cend() - 1, held.cbegin());
}

// The rows of records that show beside one another, each where the first of its widgets shows
// (top, then left), and their order by those places.
class RowPlaces {
public:
    void note(const QUuid& record, QPoint at)
    {
        const auto seen = m_first.find(record);
        if (seen == m_first.end())
            m_first.insert(record, at);
        else if (std::pair(at.y(), at.x()) < std::pair(seen->y(), seen->x()))
            *seen = at;
    }
    QList<QUuid> inOrder() const
    {
        QList<QUuid> order = m_first.keys();
        std::sort(order.begin(), order.end(), [this](const QUuid& a, const QUuid& b) {
            const QPoint pa = m_first.value(a);
            const QPoint pb = m_first.value(b);
            return std::tuple(pa.y(), pa.x(), a) < std::tuple(pb.y(), pb.x(), b);
        });
        return order;
    }

private:
    QHash<QUuid, QPoint> m_first;
};

// The records shown under scope beside the innermost of records (held by the same outer ones),
// in the order of the place where each first shows (top, then left).
QList<QUuid> recordsBeside(const QWidget* scope, const QList<QUuid>& records)
{
    RowPlaces rows;
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    for (const QWidget* w : widgets) {
        if (!w->property(recordProperty).isValid())
            continue;
        if (const QList<QUuid> held = recordsOf(w);
            held.size() == records.size() && sharesOuterRecords(held, records))
            rows.note(held.last(), w->mapTo(scope, QPoint()));
    }
    return rows.inOrder();
}

} // namespace

ControlTrace ControlTrace::of(QWidget* control, const QWidget* from, const Accept& accept)
{
    ControlTrace trace;
    trace.identity = ControlIdentity::of(control);
    trace.place = placeOf(control, from);
    // One pass: the controls alike, the rows that show the control's record, and the places of
    // the rows beside it.
    const QList<QUuid>& records = trace.identity.records;
    const std::optional<QUuid> record = records.isEmpty() ? std::nullopt : std::optional(records.last());
    RowPlaces rowsBeside;
    const QList<QWidget*> widgets = from->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (trace.identity.matches(w) && accept(w)) {
            if (w == control)
                trace.index = trace.alikeCount;
            ++trace.alikeCount;
        }
        const QVariant mark = w->property(recordProperty);
        if (!record || !mark.isValid())
            continue;
        QList<QUuid> held = recordsOf(w);
        // Rows hidden under from (another tab's, a page on its way out) have no place in its order.
        if (held.size() == records.size() && sharesOuterRecords(held, records) && w->isVisibleTo(from))
            rowsBeside.note(held.last(), w->mapTo(from, QPoint()));
        if (mark.value<QUuid>() == *record && !trace.rowsOfRecord.contains(held))
            trace.rowsOfRecord.append(std::move(held));
    }
    trace.recordsInOrder = rowsBeside.inOrder();
    return trace;
}

qsizetype ControlTrace::rowOrderRank(const QWidget* widget) const
{
    const QList<QUuid>& records = identity.records;
    const qsizetype size = recordsInOrder.size();
    if (size < 2)
        return 0;
    const QList<QUuid> held = recordsOf(widget);
    if (!sharesOuterRecords(held, records))
        return 0;
    const qsizetype at = recordsInOrder.indexOf(held.at(records.size() - 1));
    const qsizetype own = recordsInOrder.indexOf(records.last());
    if (at < 0 || own < 0 || at == own)
        return 0;
    // The rows after its own first, the nearest first; then those before it, the nearest first.
    return at > own ? 2 * size - (at - own) : size - (own - at);
}

ControlTrace::Rank ControlTrace::rankOf(const QWidget* widget, const QWidget* from) const
{
    return {identity.sharedRecords(widget), !deletesRecord(widget), rowOrderRank(widget),
            -squaredDistance(place.center(), placeOf(widget, from).center())};
}

QWidget* ControlTrace::nearestIn(const QWidget* scope, const QWidget* from, const Accept& accept) const
{
    QWidget* nearest = nullptr;
    std::optional<Rank> best;
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!accept(w))
            continue;
        if (const Rank rank = rankOf(w, from); !best || rank > *best) {
            best = rank;
            nearest = w;
        }
    }
    return nearest;
}

QWidget* ControlTrace::nearestIn(const QList<QWidget*>& scopes, const QWidget* from,
                                 const Accept& accept) const
{
    // Nearness decides within a scope only: an outer scope's neighbour takes over when it ranks
    // higher by what it shares and what it deletes.
    QWidget* nearest = nullptr;
    std::pair<qsizetype, bool> best{-1, false};
    for (const QWidget* scope : scopes) {
        QWidget* found = nearestIn(scope, from, accept);
        if (!found)
            continue;
        const Rank rank = rankOf(found, from);
        if (const std::pair held(std::get<0>(rank), std::get<1>(rank)); held > best) {
            nearest = found;
            best = held;
        }
    }
    return nearest;
}

QWidget* ControlTrace::successorIn(const QWidget* scope, const QWidget* from, const Accept& accept) const
{
    const QList<QWidget*> alike = alikeUnder(scope, identity, accept);
    if (alike.isEmpty())
        return nullptr;
    if (alike.size() == alikeCount)
        return alike.at(index);
    QWidget* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (QWidget* w : alike) {
        const qint64 distance = squaredDistance(place.center(), placeOf(w, from).center());
        if (distance < best) {
            best = distance;
            nearest = w;
        }
    }
    return nearest;
}

QWidget* ControlTrace::movedIn(const QWidget* scope, const QWidget* from, const Accept& accept) const
{
    // Only a record's row moves between lists: a control of the list itself stays with its list.
    if (identity.ownRecords.isEmpty() || identity.listDepth == identity.records.size())
        return nullptr;
    QWidget* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!identity.matchesInAnyList(w) || !accept(w) || rowsOfRecord.contains(recordsOf(w)))
            continue;
        if (const qint64 distance = squaredDistance(place.center(), placeOf(w, from).center());
            distance < best) {
            best = distance;
            nearest = w;
        }
    }
    return nearest;
}

QWidget* ControlTrace::listStandingIn(const QWidget* scope, const QWidget* neighbour) const
{
    if (identity.listDepth == 0)
        return nullptr;
    const QList<QUuid> list = identity.records.first(identity.listDepth);
    const auto isTheList = [&list, scope](const QWidget* w) {
        return isList(w) && (w == scope || w->isVisibleTo(scope)) && recordsOf(w) == list;
    };
    if (neighbour && identity.sharedRecords(neighbour) >= list.size())
        return nullptr;
    if (isTheList(scope))
        return const_cast<QWidget*>(scope);
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    const auto found = std::find_if(widgets.cbegin(), widgets.cend(), isTheList);
    return found == widgets.cend() ? nullptr : *found;
}

bool ControlTrace::keepsItsOrder(const QWidget* before, const QWidget* after) const
{
    if (identity.records.isEmpty())
        return true;
    QList<QUuid> was = recordsBeside(before, identity.records);
    QList<QUuid> is = recordsBeside(after, identity.records);
    // Only the records both show: one that came or went moves no other out of its order.
    was.removeIf([&is](const QUuid& record) { return !is.contains(record); });
    is.removeIf([&was](const QUuid& record) { return !was.contains(record); });
    const qsizetype wasAt = was.indexOf(identity.records.last());
    const qsizetype isAt = is.indexOf(identity.records.last());
    return wasAt < 0 || isAt < 0 || wasAt == isAt;
}
