#pragma once

// Interaction: one contact between the advisor and one student.

#include "model/Enums.h"
#include "model/Record.h"

#include <QDateTime>
#include <QString>

class Student;
class AdvisingMatter;

struct InteractionData {
    Student* student = nullptr;
    QDateTime date;
    InteractionKind kind = InteractionKind::meeting;
    InteractionDirection direction = InteractionDirection::advisorOutreach;
    InteractionOutcome outcome = InteractionOutcome::completed;
    QString subject;
    QString notes;
    QString meetingSummary;
    bool isPlacementConversation = false;
    bool isBulk = false;
};

class Interaction final : public RecordWith<InteractionData> {
public:
    static constexpr RecordType staticType = RecordType::Interaction;

    // Defaults (advisor outreach, completed, empty texts, flags off), then date and kind.
    Interaction(const QDateTime& date, InteractionKind kind);

    ORVANE_FIELD(QDateTime, date, setDate)
    ORVANE_FIELD(InteractionKind, kind, setKind)
    ORVANE_FIELD(InteractionDirection, direction, setDirection)
    ORVANE_FIELD(InteractionOutcome, outcome, setOutcome)
    ORVANE_FIELD(QString, subject, setSubject)
    ORVANE_FIELD(QString, notes, setNotes)
    ORVANE_FIELD(QString, meetingSummary, setMeetingSummary)
    ORVANE_FIELD(bool, isPlacementConversation, setIsPlacementConversation)
    ORVANE_FIELD(bool, isBulk, setIsBulk)

    Student* student() const { return d.student; }
    void setStudent(Student* student);
    // Inverse side of AdvisingMatter::interactions (many-to-many).
    const QList<AdvisingMatter*>& matters() const { return m_matters; }
    void setMatters(const QList<AdvisingMatter*>& list);

    // Contact with the student by kind of exchange, whatever the date: never for bulk
    // records; completed or studentResponded; noResponse only when student initiated.
    bool countsAsContact() const;
    // Marked as a placement conversation, or linked to a matter of category placement.
    bool isPlacementRelated() const;

private:
    friend class ModelContext;
    friend struct RecordAccess;
    struct LoadTag {};
    explicit Interaction(LoadTag)
        : RecordWith(staticType, false)
    {}
    void clearInverses() override { m_matters.clear(); }
    void linkInverses() override;
    void applyDeleteRules(ModelContext& ctx) override;

    QList<AdvisingMatter*> m_matters;
};
