#include "ui/ControlIdentity.h"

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
}

void markDeletes(QWidget* control)
{
    control->setProperty(deletesProperty, true);
}

bool deletesRecord(const QWidget* control)
{
    return control->property(deletesProperty).toBool();
}

QList<QUuid> recordsOf(const QWidget* widget)
{
    QList<QUuid> records;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const QVariant mark = w->property(recordProperty); mark.isValid())
            records.prepend(mark.value<QUuid>());
        if (w->isWindow())
            break;
    }
    return records;
}

ControlIdentity ControlIdentity::of(const QWidget* control)
{
    return {control->metaObject()->className(), control->objectName(), controlShownText(control),
            recordsOf(control)};
}

bool ControlIdentity::matches(const QWidget* widget) const
{
    return widget->metaObject()->className() == className && widget->objectName() == name &&
           controlShownText(widget) == text && recordsOf(widget) == records;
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

// The records shown under scope beside the innermost of records (held by the same outer ones),
// in the order of the place where each first shows (top, then left).
QList<QUuid> recordsBeside(const QWidget* scope, const QList<QUuid>& records)
{
    const QList<QUuid> outer = records.first(records.size() - 1);
    QHash<QUuid, QPoint> first;
    const QList<QWidget*> widgets = scope->findChildren<QWidget*>();
    for (const QWidget* w : widgets) {
        if (!w->property(recordProperty).isValid())
            continue;
        const QList<QUuid> held = recordsOf(w);
        if (held.size() != records.size() || !std::equal(outer.cbegin(), outer.cend(), held.cbegin()))
            continue;
        const QPoint at = w->mapTo(scope, QPoint());
        const auto seen = first.find(held.last());
        if (seen == first.end())
            first.insert(held.last(), at);
        else if (std::pair(at.y(), at.x()) < std::pair(seen->y(), seen->x()))
            *seen = at;
    }
    QList<std::pair<QPoint, QUuid>> placed;
    placed.reserve(first.size());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        placed.append({it.value(), it.key()});
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.y(), a.first.x()) < std::pair(b.first.y(), b.first.x());
    });
    QList<QUuid> order;
    order.reserve(placed.size());
    for (const auto& [at, record] : placed)
        order.append(record);
    return order;
}

} // namespace

ControlTrace ControlTrace::of(QWidget* control, const QWidget* from, const Accept& accept)
{
    ControlTrace trace;
    trace.identity = ControlIdentity::of(control);
    trace.place = placeOf(control, from);
    const QList<QWidget*> alike = alikeUnder(from, trace.identity, accept);
    trace.index = std::max<qsizetype>(0, alike.indexOf(control));
    trace.alikeCount = alike.size();
    return trace;
}

ControlTrace::Rank ControlTrace::rankOf(const QWidget* widget, const QWidget* from) const
{
    return {identity.sharedRecords(widget), !deletesRecord(widget),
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
