#include "ui/SheetPresenter.h"

#include "ui/ControlIdentity.h"
#include "ui/FocusRing.h"
#include "ui/LazyCardList.h"
#include "ui/PageColumn.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

namespace {

constexpr char keptOutProperty[] = "orvaneKeepsSheetFocusOut";

bool insideKeptOutPane(const QWidget* widget)
{
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property(keptOutProperty).toBool())
            return true;
    }
    return false;
}

// What identifies the control a sheet was opened from, kept while the sheet is open.
struct Opener {
    QPointer<QWidget> control;
    QPointer<QWidget> window;
    // The widgets it sat in, innermost first, up to (not including) its window.
    QList<QPointer<QWidget>> surroundings;
    ControlTrace trace; // in the window's coordinates
    bool mayEnterKeptOutPanes = false;
    // Whether any of it showed when the sheet opened: the page follows it only then.
    bool showed = false;

    static Opener of(QWidget* control)
    {
        Opener opener;
        opener.control = control;
        opener.window = control->window();
        for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            opener.surroundings << w;
        opener.mayEnterKeptOutPanes = insideKeptOutPane(control);
        opener.showed = !control->visibleRegion().isEmpty();
        opener.trace = ControlTrace::of(control, opener.window, opener.accept());
        return opener;
    }

    // Whether the focus may go to widget: shown, enabled, reached by Tab, in the opener's window
    // and not in a pane it is kept out of.
    bool mayFocus(const QWidget* widget) const
    {
        return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
               !widget->focusProxy() && widget->window() == window &&
               (mayEnterKeptOutPanes || !insideKeptOutPane(widget));
    }

    ControlTrace::Accept accept() const
    {
        return [this](const QWidget* w) { return mayFocus(w); };
    }

    QWidget* innermostSurrounding() const
    {
        for (const QPointer<QWidget>& w : surroundings) {
            if (w)
                return w;
        }
        return nullptr;
    }

    // Where the focus goes back to now; null when nowhere fits. own: whether it is the control
    // itself or the one that took its place (not a neighbour).
    QWidget* target(bool& own) const
    {
        own = true;
        if (control && mayFocus(control))
            return control;
        QList<QWidget*> scopes;
        if (control)
            scopes << control;
        for (const QPointer<QWidget>& w : surroundings) {
            if (w)
                scopes << w;
        }
        scopes << window;
        // The control that took its place (its page rebuilt, the old one hidden until it goes),
        // then its nearest neighbour, each looked for in the closest surroundings first.
        for (QWidget* scope : scopes) {
            if (QWidget* found = trace.successorIn(scope, window, accept()))
                return found;
        }
        // Its record's row moved to another list: the same control there.
        if (QWidget* moved = trace.movedIn(window, window, accept()))
            return moved;
        own = false;
        QWidget* nearest = trace.nearestIn(scopes, window, accept());
        // A list the save left without a control of its own keeps the focus itself.
        if (QWidget* list = trace.listStandingIn(window, nearest))
            return list;
        return nearest;
    }

    // The card or row of the control's record, when the save rebuilt it and sorted it out of the
    // rows its list has built (a partner renamed to the end of the list): built again where it
    // now stands, so that its control takes the focus, not the look-alike of another record that
    // now stands where it stood.
    void bringBackRecordsRow() const
    {
        if (control && mayFocus(control))
            return;
        for (const QPointer<QWidget>& w : surroundings) {
            auto* list = qobject_cast<LazyCardList*>(w.data());
            if (!list || !list->isVisible())
                continue;
            for (const QUuid& record : trace.identity.records) {
                if (!list->contains(record))
                    continue;
                if (const QWidget* row = list->widget(record); !row || !row->isVisible())
                    list->build(record);
                return;
            }
        }
    }

    void giveFocusBack() const
    {
        if (!window || !window->isVisible())
            return;
        // Rebuilt pages are laid out before places are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Built after the layouts have settled, so that no pass of its list drops it again
        // before it has the focus.
        bringBackRecordsRow();
        bool own = true;
        QWidget* to = target(own);
        if (!to)
            return;
        if (!own || !showed) {
            // A neighbour takes the place of the control that went (a list standing in for its
            // controls too), and the advisor may have scrolled away from the opener: the page
            // stays where it is.
            const FocusRing::Unfollowed unfollowed;
            to->setFocus(Qt::OtherFocusReason);
            return;
        }
        to->setFocus(Qt::OtherFocusReason);
        // In a lazy list the rows measured on the way can move it: its list brings it into view.
        for (QWidget* w = to->parentWidget(); w; w = w->parentWidget()) {
            if (auto* list = qobject_cast<LazyCardList*>(w)) {
                list->showWhole(to);
                break;
            }
        }
        // Scrolled only as far as it must be to show whole, and not at all when it does.
        FocusRing::bringIntoView(to);
    }
};

// The turns the focus waits for once the sheet has closed: the one in which the screens redraw
// the saved records (ModelContext::changed), then the one in which what they built shows (a
// widget added to a shown layout, the rows of a lazy list).
constexpr int turnsToWait = 2;

void giveFocusBackSoon(const Opener& from, int turns)
{
    if (!from.window)
        return;
    QMetaObject::invokeMethod(
        from.window,
        [from, turns] {
            if (turns > 1)
                giveFocusBackSoon(from, turns - 1);
            else
                from.giveFocusBack();
        },
        Qt::QueuedConnection);
}

} // namespace

namespace SheetPresenter {

void present(QDialog* sheet, QWidget* opener)
{
    // A sheet without a parent (only made so in tests) is a window of its own, with no opener to
    // give the focus back to unless one is named.
    QWidget* parent = sheet->parentWidget();
    if (!opener && parent)
        opener = parent->window()->focusWidget();
    if (!opener)
        opener = parent;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    if (opener) {
        const Opener from = Opener::of(opener);
        QObject::connect(sheet, &QDialog::finished, opener->window(), [from] {
            // What the sheet saved is the advisor's doing on the page it was opened from.
            if (QWidget* place = from.control ? from.control.data() : from.innermostSurrounding())
                PageColumn::actedOn(place);
            giveFocusBackSoon(from, turnsToWait);
        });
    }
    sheet->open();
}

void keepFocusOut(QWidget* pane)
{
    pane->setProperty(keptOutProperty, true);
}

} // namespace SheetPresenter
