#pragma once

#include "calendar/AcademicEvent.h"

#include <QWidget>

class ActivityIndicator;
class LinkButton;
class QLabel;
class QToolButton;

// One row of the "Upcoming events" list: the date's title, a caption with its day, category and
// region, the link to its official source when it has a web address, and at the trailing edge
// "Send to Calendar", or a progress indicator while that date is being sent.
class UpcomingEventRow : public QWidget {
    Q_OBJECT
public:
    explicit UpcomingEventRow(const AcademicEvent& event, QWidget* parent = nullptr);

    const AcademicEvent& event() const { return m_event; }
    void setSyncing(bool syncing);
    bool isSyncing() const;

    QLabel* titleLabel() const { return m_title; }
    QLabel* captionLabel() const { return m_caption; }
    // Null when the date has no web address.
    LinkButton* sourceLink() const { return m_source; }
    QToolButton* sendButton() const { return m_send; }

signals:
    void sendRequested(const QUuid& id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    AcademicEvent m_event;
    QLabel* m_title;
    QLabel* m_caption;
    LinkButton* m_source = nullptr;
    QToolButton* m_send;
    ActivityIndicator* m_progress;
};
