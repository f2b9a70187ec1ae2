#pragma once

// The Program SOPs section: the stored procedures as cards in title order, with "Add SOP",
// "Import SOPs…" and "Export SOPs…" in the toolbar (and the first two in the empty state). Cards
// open a procedure's link and its editor. Every import's outcome, and any export failure, is
// reported in one alert titled "Program SOPs".

#include "shell/ViewEnvironment.h"
#include "sops/views/ProgramSOPEditorView.h"

#include "ui/AlertBox.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ContentUnavailableView;
class ProgramSOP;
class QToolButton;
class QVBoxLayout;
class SOPCard;

class ProgramSOPsView : public QWidget {
    Q_OBJECT
public:
    explicit ProgramSOPsView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    // The stored procedures in the list's order: by title, then by id text.
    QList<ProgramSOP*> sops() const;

    // "Add SOP": the editor for a new procedure.
    void addSOP();
    // A card's "Edit": the editor for the procedure.
    void editSOP(const QUuid& id);
    // A card's "Open": hands the procedure's link to the URL opener; a link that is not http,
    // https or mailto is opened only after the advisor confirms it (linkConfirmation()).
    void openSOP(const QUuid& id);
    // "Import SOPs…": the file panel for one JSON file, then importFile().
    void chooseImportFile();
    // Reads, decodes and merges a file; the alert shows the counts or the failure.
    void importFile(const QString& path);
    // "Export SOPs…": the save panel with the name "Program SOPs.json", then exportTo().
    void exportSOPs();
    // Writes the file of every procedure to path; a failure is shown in the alert.
    void exportTo(const QString& path);

    // Replaces how links are opened (tests record them instead).
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // Widgets, for tests and screenshots.
    QToolButton* addButton() const { return m_add; }
    QToolButton* importButton() const { return m_import; }
    QToolButton* exportButton() const { return m_export; }
    QList<SOPCard*> cards() const;
    ContentUnavailableView* emptyState() const { return m_empty; }
    AlertBox* alert() const { return m_alert; }
    AlertBox* linkConfirmation() const { return m_confirmation; }
    ProgramSOPEditorView* editor() const { return m_editor; }
    QFileDialog* filePanel() const { return m_panel; }

private:
    void refresh();
    void showMessage(const QString& message);

    ModelContext& m_context;
    std::function<void(const QUrl&)> m_openUrl;
    QToolButton* m_add = nullptr;
    QToolButton* m_import = nullptr;
    QToolButton* m_export = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
    QWidget* m_cardList = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QList<std::pair<QUuid, quint32>> m_shown; // id and revision of each card, in order
    QSet<QUuid> m_expanded;                   // procedures whose steps are shown
    QPointer<AlertBox> m_alert;
    QPointer<AlertBox> m_confirmation;
    QPointer<ProgramSOPEditorView> m_editor;
    QPointer<QFileDialog> m_panel;
};
