#pragma once

// The advising matters an interaction may link to: only its student's own, in title order.

#include <QList>
#include <QSet>
#include <QUuid>

class AdvisingMatter;
class ModelContext;

// Matter a before b: title under the localized standard comparison (en_US collation,
// case-insensitive, digit runs by value); equal titles by the id's upper-case text in plain
// character order.
bool matterTitleOrder(const AdvisingMatter* a, const AdvisingMatter* b);
// Sorts matters in place, stably, by matterTitleOrder.
void sortMattersByTitle(QList<AdvisingMatter*>& matters);

// The live matters of context whose student is the one with studentID, in matterTitleOrder.
// A failed fetch gives none.
QList<AdvisingMatter*> linkableMatters(const ModelContext& context, const QUuid& studentID);

// The ids of linked that are not the id of any of available.
QSet<QUuid> unavailableMatterIDs(const QSet<QUuid>& linked, const QList<AdvisingMatter*>& available);
