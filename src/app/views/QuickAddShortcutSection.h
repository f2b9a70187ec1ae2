#pragma once

#include <QWidget>

class GlobalQuickAddHotKey;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QGridLayout;
class ShortcutRecorderButton;

// The "Quick Add" section of the General settings tab: the "Global shortcut" switch, the shortcut
// recorder, the recorder's error, the hot key's status line and the hint. While recording, every key
// press of the application is taken by the recorder; Escape cancels.
class QuickAddShortcutSection : public QWidget {
    Q_OBJECT
public:
    explicit QuickAddShortcutSection(GlobalQuickAddHotKey& hotKey, QWidget* parent = nullptr);
    ~QuickAddShortcutSection() override;

    bool isRecording() const { return m_recording; }
    QString recordingError() const { return m_recordingError; }
    QString shortcutButtonTitle() const;
    QString hotKeyStatusText() const;

    // The first column of the section's rows (the "Shortcut" label), shared with the other sections.
    int labelWidthHint() const;
    void setLabelWidth(int width);

    void startRecording();
    void stopRecording();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void handleRecordedKey(const QKeyEvent* event);
    void setRecordingError(const QString& text);
    void refresh();

    GlobalQuickAddHotKey& m_hotKey;
    bool m_recording = false;
    QString m_recordingError;
    QCheckBox* m_enabled;
    ShortcutRecorderButton* m_shortcutButton;
    QLabel* m_errorLabel;
    QLabel* m_statusIcon;
    QLabel* m_statusLabel;
    QLabel* m_rowLabel;
    QGridLayout* m_grid;
};
