#pragma once

// Internal to the Practica Planning screen's own sources (PracticaPlanningView.cpp, the columns in
// PracticaPlanningColumns.cpp, the actions and drag and drop in PracticaPlanningActions.cpp): what
// one redraw works from and what one column's list shows. Not for use elsewhere.

#include "model/Moments.h"
#include "model/Records.h"
#include "placements/PracticumPlanner.h"
#include "placements/views/BoardMemo.h"
#include "placements/views/BoardMotion.h"
#include "placements/views/PracticaPlanningView.h"
#include "placements/views/PracticumCardView.h"
#include "ui/LazyCardList.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

// The records of one redraw, and the judges that read them.
struct PracticaPlanningView::Redraw {
    QList<PracticumPlacement*> cards;
    BoardMemo* memo = nullptr; // the context's
    QList<Student*> students;  // by name
    QList<Partner*> partners;  // by name
    QTimeZone zone = localTimeZone();
    // With every catalog course and group of the store, when they could be fetched.
    std::shared_ptr<PracticumPlanner::EligibilityJudge> contextJudge;
    // With the screen's catalog and groups (empty when they could not be fetched).
    std::optional<PracticumPlanner::EligibilityJudge> emptyJudge;

    // What every card of this redraw is built with.
    CardInputs inputs;

    PracticumPlanner::EligibilityJudge* labelJudge()
    {
        return contextJudge ? contextJudge.get() : &*emptyJudge;
    }
    PracticumPlanner::EligibilityJudge* storeJudge() { return contextJudge.get(); }
    BoardMemo::State state(const Student& student, PracticumKind kind, AcademicTerm term)
    {
        return memo->state(student, kind, term, labelJudge());
    }
    // The students whose final term is each visible term, by name: one pass over the students.
    QHash<qint64, QList<Student*>> graduating;
    // The cards by the term their text reads as, and the capstones, in store order: one pass
    // over the cards, so that each column's rules look only at the cards that can concern it.
    QHash<qint64, QList<PracticumPlacement*>> cardsByTerm;
    QList<PracticumPlacement*> capstones;
    // The students with a capstone card in any term.
    QSet<const Student*> withCapstones;
};

// What one column's lazy list shows: its cards (keyed by card id), then the suggestion tiles
// (keyed by the co-op's id), with the pictures of cards leaving it (keyed by an id of their own)
// where those cards were.
struct PracticaPlanningView::ColumnRows {
    LazyCardList* list = nullptr;
    QSet<QUuid> tiles;
    QList<std::pair<QUuid, QPointer<BoardMotion::CardGhost>>> ghosts;

    bool isGhost(const QUuid& key) const
    {
        return std::any_of(ghosts.cbegin(), ghosts.cend(), [&](const auto& g) { return g.first == key; });
    }
};
