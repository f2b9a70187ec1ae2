#pragma once

#include <QWidget>

class AppUpdater;
class GeneralSettingsView;
class GlobalQuickAddHotKey;
class QStackedWidget;
class QTabWidget;

// The settings window. Until the store is open it shows the "Advising data is opening" placeholder
// (or, once opening has failed, that the data could not be opened); then the tabs General, Requirements,
// Import & Export and Updates. The Requirements and Import & Export contents are handed in by their screens
// (setRequirementsTab, setImportExportTab).
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
    // updater: shown in the Updates tab (not owned); hotKey: the shared one when null.
    explicit SettingsWindow(AppUpdater* updater, GlobalQuickAddHotKey* hotKey = nullptr,
                            QWidget* parent = nullptr);

    void setStoreReady(bool ready);
    bool isStoreReady() const;
    // While the store is not open: whether its opening failed (the placeholder says so) or is
    // still under way.
    void setStoreFailed(bool failed);
    bool isStoreFailed() const;

    // Replace the placeholder content of a tab; the window takes ownership.
    void setRequirementsTab(QWidget* content);
    void setImportExportTab(QWidget* content);
    void setAppUpdater(AppUpdater* updater);

    QTabWidget* tabs() const { return m_tabs; }
    GeneralSettingsView* generalTab() const { return m_general; }

signals:
    void featureTourRequested();

private:
    void replaceTab(int index, QWidget* content);

    QStackedWidget* m_pages;
    QTabWidget* m_tabs;
    GeneralSettingsView* m_general;
    GlobalQuickAddHotKey* m_hotKey;
};
