#pragma once

#include <QPointer>
#include <QToolButton>

class QFrame;

// A borderless information button: pressing it opens a popover below it with the hint's title
// and message (320 points wide, growing downward); pressing it again or clicking elsewhere
// closes it. The title is also the tooltip and the accessible name.
class InfoHintButton : public QToolButton {
    Q_OBJECT
public:
    InfoHintButton(const QString& title, const QString& message, QWidget* parent = nullptr);

    bool isShowing() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void toggle();
    void updateIcon();

    QString m_title;
    QString m_message;
    QPointer<QFrame> m_popover;
};
