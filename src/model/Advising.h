#pragma once

// Advising case work: matters, their history events and their tasks.

#include "model/Enums.h"
#include "model/Record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Student;
class Interaction;
class AdvisingTask;
class MatterEvent;

struct AdvisingMatterData {
    Student* student = nullptr;
    QString title;
    MatterCategory category = MatterCategory::other;
    MatterStatus status = MatterStatus::open;
    QString summary;
    QDateTime openedDate;
    std::optional<QDateTime> resolvedDate;
    QString outcome;
    QString links;
    QDateTime localModified;
    QList<Interaction*> interactions; // declaring side of the many-to-many link
};

class AdvisingMatter final : public RecordWith<AdvisingMatterData> {
public:
    static constexpr RecordType staticType = RecordType::AdvisingMatter;

    // Defaults (status open, openedDate and localModified now), then title and category.
    AdvisingMatter(const QString& title, MatterCategory category);

    ORVANE_FIELD(QString, title, setTitle)
    ORVANE_FIELD(MatterCategory, category, setCategory)
    ORVANE_FIELD(MatterStatus, status, setStatus)
    ORVANE_FIELD(QString, summary, setSummary)
    ORVANE_FIELD(QDateTime, openedDate, setOpenedDate)
    ORVANE_FIELD(std::optional<QDateTime>, resolvedDate, setResolvedDate)
    ORVANE_FIELD(QString, outcome, setOutcome)
    ORVANE_FIELD(QString, links, setLinks)
    ORVANE_FIELD(QDateTime, localModified, setLocalModified)

    Student* student() const { return d.student; }
    void setStudent(Student* student);
    const QList<AdvisingTask*>& tasks() const { return m_tasks; }
    void setTasks(const QList<AdvisingTask*>& list);
    const QList<MatterEvent*>& events() const { return m_events; }
    void setEvents(const QList<MatterEvent*>& list);
    const QList<Interaction*>& interactions() const { return d.interactions; }
    void setInteractions(const QList<Interaction*>& list);

    // The links text split into lines, each trimmed of spaces and tabs; blank lines dropped.
    QStringList linkList() const;
    // Moves to a new status with one history event dated now (note, or "Status changed from X
    // to Y" when the note is empty); sets resolvedDate to now for resolved and cancelled and
    // clears it otherwise, and stamps localModified with now. Nothing happens when the status is
    // unchanged. The event joins this matter's context (or is inserted with the matter later).
    // Saves nothing.
    void changeStatus(MatterStatus newStatus, const QString& note, const QDateTime& now);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit AdvisingMatter(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override;
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;

    QList<AdvisingTask*> m_tasks;
    QList<MatterEvent*> m_events;
};

struct MatterEventData {
    AdvisingMatter* matter = nullptr;
    QDateTime date;
    QString note;
    std::optional<MatterStatus> statusChange;
};

class MatterEvent final : public RecordWith<MatterEventData> {
public:
    static constexpr RecordType staticType = RecordType::MatterEvent;

    MatterEvent(const QDateTime& date, const QString& note);

    ORVANE_FIELD(QDateTime, date, setDate)
    ORVANE_FIELD(QString, note, setNote)
    ORVANE_FIELD(std::optional<MatterStatus>, statusChange, setStatusChange)

    AdvisingMatter* matter() const { return d.matter; }
    void setMatter(AdvisingMatter* matter);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit MatterEvent(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};

struct AdvisingTaskData {
    AdvisingMatter* matter = nullptr;
    QString nextAction;
    std::optional<QDateTime> dueDate;
    TaskStatus status = TaskStatus::toDo;
    QString responsiblePerson = QStringLiteral("Advisor");
    std::optional<QDateTime> completedDate;
    QString notes;
};

class AdvisingTask final : public RecordWith<AdvisingTaskData> {
public:
    static constexpr RecordType staticType = RecordType::AdvisingTask;

    // Defaults, then nextAction, dueDate and responsiblePerson (stored as given, even empty).
    AdvisingTask(const QString& nextAction, const std::optional<QDateTime>& dueDate,
                 const QString& responsiblePerson);

    ORVANE_FIELD(QString, nextAction, setNextAction)
    ORVANE_FIELD(std::optional<QDateTime>, dueDate, setDueDate)
    ORVANE_FIELD(TaskStatus, status, setStatus)
    ORVANE_FIELD(QString, responsiblePerson, setResponsiblePerson)
    ORVANE_FIELD(std::optional<QDateTime>, completedDate, setCompletedDate)
    ORVANE_FIELD(QString, notes, setNotes)

    AdvisingMatter* matter() const { return d.matter; }
    void setMatter(AdvisingMatter* matter);

    // Open and due strictly before the start of now's day in zone.
    bool isOverdue(const QDateTime& now, const QTimeZone& zone = localTimeZone()) const;
    // Sets status; completedDate becomes now for done and none otherwise. Saves nothing.
    void updateStatus(TaskStatus status, const QDateTime& now);

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit AdvisingTask(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override {}
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;
};
