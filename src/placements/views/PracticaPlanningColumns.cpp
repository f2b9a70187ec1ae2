// The Practica Planning screen's term columns: what each shows (header, notes, its cards and
// suggestion tiles, the pictures of cards leaving it) and how a redraw keeps the rows that did not
// change.

#include "placements/views/PracticaPlanningView.h"

#include "model/ModelContext.h"
#include "model/Records.h"
#include "model/TextRules.h"
#include "placements/PlanningBoard.h"
#include "placements/views/BoardLook.h"
#include "placements/views/BoardMotion.h"
#include "placements/views/ColumnPieces.h"
#include "placements/views/PracticaPlanningParts.h"
#include "placements/views/PracticumCardView.h"
#include "placements/views/PracticumEditorView.h"
#include "placements/views/TermColumn.h"
#include "ui/LazyCardList.h"
#include "ui/TallLayout.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using BoardLook::TextStyle;
using State = PracticumEligibility::State;

namespace {

// Everything a suggestion tile shows, as one text.
QString tileKey(const PracticumPlacement& coop, const std::optional<QString>& warning)
{
    // Joins the student's id and full name, the partner's id and name, the confirmed flag and the
    // warning, with missing parts left empty; any change among them changes the key and makes
    // keepOrRebuildRows reload the tile.
    QStringList key;
    key << (coop.student() ? QString(uuidText(coop.student()->id()) + coop.student()->fullName()) : QString())
        << (coop.partner() ? QString(uuidText(coop.partner()->id()) + coop.partner()->name()) : QString())
        << QString::number(coop.isConfirmed()) << warning.value_or(QString());
    // The unit separator keeps neighbouring parts from running together.
    return key.join(u'\x1f');
}

// The property on each built tile that holds the key it was built with.
const char* const tileKeyProperty = "tileKey";

// What a row of a column's list is.
enum class RowKind { card, tile, ghost, other };

// Decides a built row's kind from its actual widget type, for comparison with what the row should
// now be.
RowKind kindOf(const QWidget* row)
{
    if (qobject_cast<const PracticumCardView*>(row))
        return RowKind::card;
    if (qobject_cast<const SuggestionTile*>(row))
        return RowKind::tile;
    if (qobject_cast<const BoardMotion::CardGhost*>(row))
        return RowKind::ghost;
    return RowKind::other;
}

} // namespace

void PracticaPlanningView::fillColumn(int index, const QList<Student*>& unassigned, bool animated)
{
    // m_redraw must be set for the whole fill; it holds what the fill reads: cards by term index,
    // the memo, withCapstones and the card inputs.
    Redraw& r = *m_redraw;
    ColumnRows& rows = m_rows[size_t(index)];
    const AcademicTerm term = m_columns[index]->term();
    // The column's cards come from this term's group, with the memo's name key for each student
    // passed in.
    const QList<PracticumPlacement*> cards = PlanningBoard::cardsInTerm(
        r.cardsByTerm.value(term.index()), term, [&r](const Student& s) { return r.memo->nameKey(s); });
    // A suggestion follows a co-op of the term before, unless its student has a capstone anywhere.
    const QList<PracticumPlacement*> suggestions = PlanningBoard::suggestedCapstones(
        r.cardsByTerm.value(term.advanced(-1).index()), term, r.withCapstones);

    addColumnHeader(index, cards);
    // The placeholder is wanted only when the column has neither cards nor suggestions.
    addColumnNotes(index, unassigned, cards.isEmpty() && suggestions.isEmpty());

    // The keys from before this redraw, taken before anything changes the list, used to find new
    // cards and rows to keep.
    const QList<QUuid> before = rows.list->keys();
    QSet<QUuid> staying;
    staying.reserve(cards.size());
    for (const PracticumPlacement* card : cards)
        staying.insert(card->id());
    // Ghosts are made first because columnKeys places them, and making them needs the leaving
    // cards' widgets still in the list.
    const QList<BoardMotion::CardGhost*> newGhosts = ghostLeavingCards(index, staying, animated);
    // columnKeys also refills rows.tiles, which keepOrRebuildRows reads next, so the order of
    // these two calls matters; setKeys then drops rows no longer listed.
    const QList<QUuid> keys = columnKeys(rows, cards, suggestions, staying);
    keepOrRebuildRows(index, before, staying);
    rows.list->setKeys(keys);
    rows.list->setVisible(!keys.isEmpty());
    // Re-added after the header and notes so that the list sits below them.
    m_columns[index]->contentLayout()->addWidget(rows.list);

    if (!animated)
        return;
    // A card is animated in only if its id was not listed before, so cards whose content merely
    // changed do not animate.
    const QSet<QUuid> beforeSet(before.cbegin(), before.cend());
    for (const PracticumPlacement* card : cards) {
        if (!beforeSet.contains(card->id()))
            BoardMotion::enter(rows.list->widget(card->id()), BoardMotion::Curve::spring,
                               BoardMotion::cardScale);
    }
    for (BoardMotion::CardGhost* ghost : newGhosts)
        ghost->start();
}

void PracticaPlanningView::addColumnHeader(int index, const QList<PracticumPlacement*>& cards)
{
    TermColumn* column = m_columns[index];
    const AcademicTerm term = column->term();
    // Title and counts, and the "Add card" menu.
    auto* header = new QWidget(column);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = BoardLook::text(term.title(), TextStyle::title3, header, false);
    title->setObjectName(QStringLiteral("columnTitle"));
    titles->addWidget(title);
    // Cards that are not capstones count as the other kind: with five cards of which two are
    // capstones, the subtitle gets 2 and 3.
    const qsizetype capstones = std::count_if(cards.cbegin(), cards.cend(),
                                              [](auto* c) { return c->kind() == PracticumKind::capstone; });
    QLabel* subtitle =
        BoardLook::text(PlanningBoard::columnSubtitle(term, today(), capstones, cards.size() - capstones),
                        TextStyle::caption, header);
    subtitle->setObjectName(QStringLiteral("columnSubtitle"));
    BoardLook::setSecondary(subtitle);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    auto* add = new IconMenuButton(QStringLiteral("plus.circle"), QStringLiteral("Add card"), header);
    add->setObjectName(QStringLiteral("addCard"));
    add->setAccessibleDescription(term.title());
    // The menu captures this column's term, so a card added from it lands in this column.
    add->setMenu(kindMenu(add, [this, term](PracticumKind kind) { addCard(kind, term); }));
    headerRow->addWidget(add, 0, Qt::AlignTop);
    column->contentLayout()->addWidget(header);
}

void PracticaPlanningView::addColumnNotes(int index, const QList<Student*>& unassigned, bool empty)
{
    Redraw& r = *m_redraw;
    TermColumn* column = m_columns[index];
    TallLayout* layout = column->contentLayout();
    const AcademicTerm term = column->term();
    // Unassigned students of the panel's kind projected eligible here.
    qsizetype projected = 0;
    for (const Student* s : unassigned) {
        // Counts students judged eligible or projected for the panel's kind in this term; each
        // bool adds as 0 or 1.
        const State state = r.state(*s, m_kind, term);
        projected += state == State::eligible || state == State::projected;
    }
    QLabel* projectedLine =
        BoardLook::text(PlanningBoard::projectedText(projected, m_kind), TextStyle::caption, column);
    projectedLine->setObjectName(QStringLiteral("projectedLine"));
    BoardLook::setSecondary(projectedLine);
    layout->addWidget(projectedLine);

    const QList<Student*> graduating = r.graduating.value(term.index());
    if (!graduating.isEmpty()) {
        auto* flag = new SymbolLabel(QStringLiteral("flag.checkered"),
                                     PlanningBoard::graduatingText(graduating.size()), TextStyle::caption,
                                     Theme::berry, column);
        flag->setObjectName(QStringLiteral("graduatingLine"));
        // The tooltip lists the graduating students' names from the memo.
        flag->setToolTip(r.memo->graduatingNames(term, graduating));
        layout->addWidget(flag);
    }

    auto* hint = new HintBox(column);
    hint->hide();
    layout->addWidget(hint);

    if (empty)
        layout->addWidget(new ColumnPlaceholder(column));
}

QList<BoardMotion::CardGhost*> PracticaPlanningView::ghostLeavingCards(int index, const QSet<QUuid>& staying,
                                                                       bool animated)
{
    ColumnRows& rows = m_rows[size_t(index)];
    // Drops entries whose ghost pointer has become null.
    rows.ghosts.removeIf([](const auto& g) { return !g.second; });
    QList<BoardMotion::CardGhost*> newGhosts;
    if (!animated) {
        rows.ghosts.clear(); // their widgets go with their keys
        return newGhosts;
    }
    // Cards in the window that leave the column shrink away after the card they followed.
    const QList<QUuid> shown = rows.list->shownKeys();
    const QSet<QUuid> shownSet(shown.cbegin(), shown.cend());
    // The last staying card seen so far; a leaving card's ghost is anchored after it, or the
    // anchor is null when none came before.
    QUuid after;
    for (const QUuid& key : rows.list->keys()) {
        // Only card rows are walked; tiles and existing ghosts are skipped and never set the
        // anchor.
        if (rows.tiles.contains(key) || rows.isGhost(key))
            continue;
        if (staying.contains(key)) {
            after = key;
            continue;
        }
        // Only a card built in the shown window gets a ghost; one outside the window simply
        // disappears.
        QWidget* leaving = shownSet.contains(key) ? rows.list->widget(key) : nullptr;
        if (!qobject_cast<PracticumCardView*>(leaving))
            continue;
        // Example: with keys A, B, C where A and C stay, B's ghost is anchored after A.
        auto* ghost = BoardMotion::CardGhost::of(leaving, after, rows.list);
        ghost->hide();
        // Each ghost gets a fresh key so that it can share the list with card ids and be removed
        // on its own.
        const QUuid ghostKey = QUuid::createUuid();
        // Once the ghost has collapsed, its entry and its key are removed.
        connect(ghost, &BoardMotion::CardGhost::collapsed, this,
                [this, index, ghostKey] { dropGhost(index, ghostKey); });
        rows.ghosts.append({ghostKey, ghost});
        newGhosts.append(ghost);
    }
    return newGhosts;
}

QList<QUuid> PracticaPlanningView::columnKeys(ColumnRows& rows, const QList<PracticumPlacement*>& cards,
                                              const QList<PracticumPlacement*>& suggestions,
                                              const QSet<QUuid>& staying) const
{
    // Leaving cards where they were, the cards, then the suggestion tiles.
    QList<QUuid> keys;
    keys.reserve(cards.size() + suggestions.size() + rows.ghosts.size());
    QHash<QUuid, QList<QUuid>> ghostsAfter;
    // A ghost whose anchor card stays follows that card; the others, including those with a null
    // anchor, go before the first card. Example: ghost g after A, cards C and A gives keys C, A,
    // g.
    for (const auto& [key, ghost] : std::as_const(rows.ghosts)) {
        if (!ghost->after().isNull() && staying.contains(ghost->after()))
            ghostsAfter[ghost->after()].append(key);
        else
            keys.append(key); // where the cards begin
    }
    for (const PracticumPlacement* card : cards) {
        keys.append(card->id());
        if (const auto it = ghostsAfter.constFind(card->id()); it != ghostsAfter.cend())
            keys.append(*it);
    }
    // Rebuilt on every redraw so that only this term's suggestions count as tiles.
    rows.tiles.clear();
    for (const PracticumPlacement* coop : suggestions) {
        keys.append(coop->id());
        rows.tiles.insert(coop->id());
    }
    return keys;
}

void PracticaPlanningView::keepOrRebuildRows(int index, const QList<QUuid>& before,
                                             const QSet<QUuid>& staying)
{
    // A built row stays only while it is still the same kind of row (the same record can be a card
    // in one column and the suggestion tile of the next after the window moved) and what it shows
    // has not changed; rows that leave the list go with setKeys.
    ColumnRows& rows = m_rows[size_t(index)];
    const AcademicTerm term = m_columns[index]->term();
    // Rows not yet built have nothing to compare and are built later; ghosts are never rebuilt
    // here.
    for (const QUuid& key : before) {
        QWidget* w = rows.list->widget(key);
        if (!w || rows.isGhost(key))
            continue;
        const RowKind wanted = rows.tiles.contains(key) ? RowKind::tile
                               : staying.contains(key)  ? RowKind::card
                                                        : RowKind::other;
        if (wanted == RowKind::other)
            continue; // leaves the list
        PracticumPlacement* record = m_context.find<PracticumPlacement>(key);
        // A record gone from the store or a row of another kind is reloaded.
        bool same = record && kindOf(w) == wanted;
        if (same && wanted == RowKind::card) {
            auto* card = static_cast<PracticumCardView*>(w);
            // A card with unchanged content keeps its widget and only gets the new inputs.
            same = card->contentKey() == PracticumCardView::contentKey(*record, m_redraw->inputs);
            if (same)
                card->setInputs(m_redraw->inputs);
        } else if (same) {
            // A tile is compared by its stored key against a key made from current data, warning
            // included.
            same = w->property(tileKeyProperty).toString() == tileKey(*record, tileWarning(*record, term));
        }
        if (!same)
            rows.list->reload(key);
    }
}

std::optional<QString> PracticaPlanningView::tileWarning(const PracticumPlacement& coop, AcademicTerm term)
{
    // There is no warning without a student or outside a redraw.
    if (!coop.student() || !m_redraw)
        return std::nullopt;
    // Judges the co-op's student for a capstone in this term; only an ineligible verdict gives
    // text, and a failed judgement gives none.
    const auto judged = PracticumPlanner::eligibilityInContext(*coop.student(), PracticumKind::capstone, term,
                                                               m_redraw->storeJudge());
    if (judged && judged->state == State::ineligible)
        return judged->explanation;
    return std::nullopt;
}

QWidget* PracticaPlanningView::makeRow(int index, const QUuid& key)
{
    const ColumnRows& rows = m_rows[size_t(index)];
    // A ghost key returns its ghost widget, so the list shows the ghost in that row.
    for (const auto& [ghostKey, ghost] : rows.ghosts) {
        if (ghostKey == key && ghost)
            return ghost;
    }
    PracticumPlacement* record = m_context.find<PracticumPlacement>(key);
    // A record that is gone, no redraw in progress, or a ghost key whose ghost is gone yields an
    // empty widget.
    if (!record || !m_redraw || rows.isGhost(key))
        return new QWidget; // gone meanwhile: an empty row until the next redraw drops it
    // Rows not marked as tiles are cards.
    if (!rows.tiles.contains(key))
        return makeCard(*record);
    const AcademicTerm term = m_columns[index]->term();
    const std::optional<QString> warning = tileWarning(*record, term);
    auto* tile = new SuggestionTile(*record, warning);
    // The key is stored so that keepOrRebuildRows can later tell whether this tile is still
    // current.
    tile->setProperty(tileKeyProperty, tileKey(*record, warning));
    // The click reads the column's term at that moment, captured by index rather than by value.
    connect(tile, &QPushButton::clicked, this,
            [this, key, index] { planSuggestion(key, m_columns[index]->term()); });
    return tile;
}

PracticumCardView* PracticaPlanningView::makeCard(PracticumPlacement& card)
{
    // Every handler captures the id, not the record, so each action looks the card up again.
    const QUuid id = card.id();
    auto* view = new PracticumCardView(card, m_redraw->inputs);
    connect(view, &PracticumCardView::editRequested, this, [this, id] { editCard(id); });
    connect(view, &PracticumCardView::deleteRequested, this, [this, id] { requestDelete(id); });
    connect(view, &PracticumCardView::moveRequested, this, [this, id](AcademicTerm t) { moveCard(id, t); });
    connect(view, &PracticumCardView::studentChosen, this,
            [this, id](std::optional<QUuid> studentId) { assignStudent(id, studentId); });
    connect(view, &PracticumCardView::partnerChosen, this,
            [this, id](std::optional<QUuid> partnerId) { assignPartner(id, partnerId); });
    // The drag picture is taken from this card view.
    connect(view, &PracticumCardView::dragStarted, this,
            [this, id, view] { startDrag(cardDragItem(id), view); });
    return view;
}

// Applies the same keep-or-reload rule as the term columns, for cards whose term cannot be read;
// rows not yet built are left for the list to build.
void PracticaPlanningView::fillUnreadableTermCards(const QList<PracticumPlacement*>& cards)
{
    QList<QUuid> keys;
    keys.reserve(cards.size());
    for (const PracticumPlacement* card : cards) {
        keys.append(card->id());
        QWidget* built = m_unreadableCards->widget(card->id());
        auto* view = qobject_cast<PracticumCardView*>(built);
        if (view && view->contentKey() == PracticumCardView::contentKey(*card, m_redraw->inputs))
            view->setInputs(m_redraw->inputs);
        else if (built)
            m_unreadableCards->reload(card->id());
    }
    m_unreadableCards->setKeys(keys);
    m_unreadableCards->setVisible(!keys.isEmpty());
    // The note text counts every listed card, built or not, and the note hides along with the list
    // when it is empty.
    m_unreadableNote->textLabel()->setText(PlanningBoard::unreadableTermText(keys.size()));
    m_unreadableNote->setVisible(!keys.isEmpty());
}

void PracticaPlanningView::dropGhost(int index, const QUuid& key)
{
    ColumnRows& rows = m_rows[size_t(index)];
    // Removes the ghost entry and its row; setKeys runs only if the key was still listed.
    rows.ghosts.removeIf([&](const auto& g) { return g.first == key; });
    QList<QUuid> keys = rows.list->keys();
    if (keys.removeOne(key))
        rows.list->setKeys(keys);
}

void PracticaPlanningView::updateTargets()
{
    for (TermColumn* column : std::as_const(m_columns)) {
        // Three borders: idle when this is not the targeted column, refused when a hint exists,
        // and targeted otherwise.
        const bool targeted = m_targeted == column->term();
        const std::optional<QString> hint = targeted ? refusalHint(column->term()) : std::nullopt;
        column->setBorder(!targeted ? TermColumn::Border::idle
                          : hint    ? TermColumn::Border::refused
                                    : TermColumn::Border::targeted);
        // Looks only among the column's direct children for a hint box named refusalHint.
        if (auto* box =
                column->findChild<HintBox*>(QStringLiteral("refusalHint"), Qt::FindDirectChildrenOnly)) {
            box->setText(hint.value_or(QString()));
            // Checked before showing, so the entrance animation runs only when a hidden box
            // appears in a visible column.
            const bool appears = hint && box->isHidden();
            box->setVisible(hint.has_value());
            if (appears && column->isVisible())
                BoardMotion::enter(box, BoardMotion::Curve::easeOut);
        }
    }
}

TermColumn* PracticaPlanningView::column(AcademicTerm term) const
{
    for (TermColumn* c : m_columns) {
        if (c->term() == term)
            return c;
    }
    return nullptr;
}

LazyCardList* PracticaPlanningView::cardList(const TermColumn* column) const
{
    // m_rows is indexed like m_columns; a column not on the board gives null.
    const qsizetype i = m_columns.indexOf(column);
    return i < 0 ? nullptr : m_rows[size_t(i)].list;
}

QList<PracticumCardView*> PracticaPlanningView::cardViews(const TermColumn* column) const
{
    QList<PracticumCardView*> out;
    const auto append = [&out](const LazyCardList* list) {
        for (QWidget* w : list->builtWidgets()) {
            if (auto* v = qobject_cast<PracticumCardView*>(w))
                out.append(v);
        }
    };
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // A null column means all columns, plus the cards of unreadable terms; only widgets
        // already built are returned.
        if (!column || m_columns[i] == column)
            append(m_rows[size_t(i)].list);
    }
    if (!column)
        append(m_unreadableCards);
    return out;
}

PracticumCardView* PracticaPlanningView::cardView(const QUuid& cardId) const
{
    for (const ColumnRows& rows : m_rows) {
        // Tiles and ghost keys are skipped because they are not cards; the list's build result is
        // returned only if it is a card view.
        if (rows.list->contains(cardId) && !rows.tiles.contains(cardId) && !rows.isGhost(cardId))
            return qobject_cast<PracticumCardView*>(rows.list->build(cardId));
    }
    if (m_unreadableCards->contains(cardId))
        return qobject_cast<PracticumCardView*>(m_unreadableCards->build(cardId));
    return nullptr;
}

QList<SuggestionTile*> PracticaPlanningView::tiles(const TermColumn* column) const
{
    QList<SuggestionTile*> out;
    if (LazyCardList* list = cardList(column)) {
        for (QWidget* w : list->builtWidgets()) {
            if (auto* t = qobject_cast<SuggestionTile*>(w))
                out.append(t);
        }
    }
    return out;
}

PracticumEditorView* PracticaPlanningView::editor() const
{
    return m_editor;
}

SymbolLabel* PracticaPlanningView::suggestionsNote() const
{
    // Each note is returned only while it is shown, so null also means hidden.
    return m_suggestions->isHidden() ? nullptr : m_suggestions;
}

SymbolLabel* PracticaPlanningView::outsideNote() const
{
    return m_outside->isHidden() ? nullptr : m_outside;
}

SymbolLabel* PracticaPlanningView::unreadableTermNote() const
{
    return m_unreadableNote->isHidden() ? nullptr : m_unreadableNote;
}
