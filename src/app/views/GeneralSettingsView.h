#pragma once

#include <QWidget>

class GlobalQuickAddHotKey;
class QComboBox;
class QLineEdit;
class QuickAddShortcutSection;

// The General settings tab: advisor name, academic-calendar address, contact threshold, the Quick Add
// shortcut and the feature-tour replay. Every control writes its setting as soon as it changes.
class GeneralSettingsView : public QWidget {
    Q_OBJECT
public:
    // hotKey: the hot key the Quick Add section drives (the shared one when null).
    explicit GeneralSettingsView(GlobalQuickAddHotKey* hotKey = nullptr, QWidget* parent = nullptr);

    QuickAddShortcutSection* quickAddSection() const { return m_quickAdd; }

    QSize sizeHint() const override;

signals:
    // "Replay feature tour…": the application opens the tour window (the seen flag is left alone).
    void featureTourRequested();

private:
    QWidget* m_page = nullptr;
    QLineEdit* m_advisorName;
    QLineEdit* m_calendarURL;
    QComboBox* m_threshold;
    QuickAddShortcutSection* m_quickAdd;
};
