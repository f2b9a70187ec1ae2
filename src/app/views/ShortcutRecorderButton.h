#pragma once

#include <QPushButton>

// The shortcut recorder's field: the recorded shortcut drawn as a row of key caps in a rounded
// field. While recording it shows its title ("Press a shortcut…") in the highlight colour with a
// highlight ring; when the last key was refused the ring and title turn red. Dimmed when the
// shortcut it shows is switched off (it stays clickable).
class ShortcutRecorderButton : public QPushButton {
    Q_OBJECT
public:
    enum class State { idle, recording, refused };

    explicit ShortcutRecorderButton(QWidget* parent = nullptr);

    State state() const { return m_state; }
    void setState(State state);
    void setDimmed(bool dimmed);

    // The key caps of a shortcut text such as "Ctrl+Alt+I": the modifiers, then the key.
    static QStringList keyCaps(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont capFont() const;

    State m_state = State::idle;
    bool m_dimmed = false;
};
