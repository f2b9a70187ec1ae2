/*
 * Records and compares where widgets stand on screen for layout tests. `of` snapshots the visible
 * widgets of one window under a root into a hash keyed by pointer, keeping a QPointer so a later
 * comparison notices deleted widgets. `moved` compares two snapshots widget by widget, and
 * `coveredBy` lists controls whose parent-clipped area overlaps a given widget. All rectangles are
 * global, so widgets under different parents compare directly.
 */
#include "ShownPlaces.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace ShownPlaces {

namespace {

QRect onScreen(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

bool isControl(const QWidget* widget)
{
    // A button counts even when its focus policy is NoFocus.
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget);
}

bool inside(const QWidget* widget, const QWidget* container)
{
    // A null container excludes nothing.
    return container && (widget == container || container->isAncestorOf(widget));
}

// The part of widget that its parents (up to root) leave shown.
QRect shownPart(const QWidget* widget, const QWidget* root)
{
    QRect part = onScreen(widget);
    // Each ancestor clips the part, and the walk stops at root or once nothing is left; e.g. a
    // 100x100 widget at 0,0 inside a 100x100 parent at 50,50 keeps 50,50 50x50.
    for (const QWidget* w = widget->parentWidget(); w && part.isValid(); w = w->parentWidget()) {
        part &= onScreen(w);
        if (w == root)
            break;
    }
    return part;
}

} // namespace

QString describe(const QWidget* widget)
{
    QString text;
    // A label's text is cut to 40 characters; empty text falls back to the accessible name, then
    // the object name.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        text = line->text();
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text().left(40);
    if (text.isEmpty())
        text = widget->accessibleName();
    if (text.isEmpty())
        text = widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), text);
}

Places of(const QWidget* root, const QWidget* apart, Which which)
{
    Places places;
    const auto take = [&](const QWidget* widget) {
        if (widget->isVisible() && !inside(widget, apart) && (which == Which::widgets || isControl(widget)))
            places.insert(widget, {widget, describe(widget), onScreen(widget)});
    };
    take(root);
    const auto children = root->findChildren<const QWidget*>();
    for (const QWidget* widget : children) {
        // Descendants in another top-level window, such as a popup or dialog parented under root,
        // are left out.
        if (widget->window() == root->window())
            take(widget);
    }
    return places;
}

QStringList moved(const Places& before, const Places& after)
{
    QStringList out;
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const Place& was : before) {
        // A deleted widget leaves a null QPointer and is reported as no longer shown.
        const auto now = was.widget ? after.constFind(was.widget.data()) : after.cend();
        if (now == after.cend())
            out << was.name + QStringLiteral(" no longer shown");
        else if (now->rect != was.rect)
            out << was.name + QStringLiteral(" from ") + text(was.rect) + QStringLiteral(" to ") +
                       text(now->rect);
    }
    return out;
}

QStringList coveredBy(const QWidget* over, const QWidget* root)
{
    QStringList out;
    const QRect covering = onScreen(over);
    const auto children = root->findChildren<const QWidget*>();
    for (const QWidget* widget : children) {
        if (!isControl(widget) || !widget->isVisible() || widget->window() != root->window() ||
            inside(widget, over))
            continue;
        // Using the shown part means a control scrolled out of its viewport does not count as
        // covered.
        if (shownPart(widget, root).intersects(covering))
            out << describe(widget);
    }
    return out;
}

} // namespace ShownPlaces
