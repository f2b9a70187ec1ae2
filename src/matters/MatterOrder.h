#pragma once

// The orders in which matters, their history and their tasks are listed. Each is a strict weak
// order for a stable sort, computed at each drawing and never stored.

#include <QList>

class AdvisingMatter;
class AdvisingTask;
class MatterEvent;

// Tracker order: the earlier openedDate first; equal dates by the id's upper-case text, ascending.
bool matterListOrder(const AdvisingMatter* a, const AdvisingMatter* b);

// History order: the later-dated event first; events with the same date keep their stored order.
bool matterHistoryOrder(const MatterEvent* a, const MatterEvent* b);

// Task order: by due date, earliest first, a missing due date counting as the distant future;
// two equal instants (two undated tasks among them) by the id's upper-case text, ascending.
bool taskListOrder(const AdvisingTask* a, const AdvisingTask* b);

// The matter's events in history order and its tasks in task order.
QList<MatterEvent*> sortedEvents(const AdvisingMatter& matter);
QList<AdvisingTask*> sortedTasks(const AdvisingMatter& matter);
