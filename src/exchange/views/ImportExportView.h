#pragma once

#include "exchange/views/BundlePreviewView.h"
#include "exchange/views/StudentImportPreviewView.h"
#include "shell/ViewEnvironment.h"
#include "ui/AlertBox.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class WorkProgressOverlay;

// The Import & Export screen: the one place where data moves in and out of the store. Four card
// rows: export the student list as "students.csv", export a complete backup folder, import a
// "students.csv", import a backup folder. Both imports first show a preview sheet; nothing
// reaches the store until "Apply import" there, and no import deletes a record. Outcomes are
// reported in one "Import & Export" alert; a cancelled file panel reports nothing.
//
// Shown as the Import & Export section of the main window (outside the student navigation stack)
// and as the settings window's "Import & Export" tab. It reads and writes the environment's model
// context and keeps nothing of its own beyond what is on screen.
//
// Not a SectionScreen: it has no toolbar (it is a settings tab too), only its page.
class ImportExportView : public QWidget {
    Q_OBJECT
public:
    explicit ImportExportView(const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~ImportExportView() override;

    // The four actions, as the buttons run them once a file panel has given a path. Each reports
    // its outcome in the alert (or shows a sheet).
    void exportStudentsTo(const QString& path);
    void importStudentsFrom(const QString& path);
    // folder: the bundle folder to write (created when missing) or to read.
    void exportBackupTo(const QString& folder);
    void importBackupFrom(const QString& folder);

    // The text of the last alert, and the alert while it is shown.
    QString feedback() const { return m_feedback; }
    AlertBox* feedbackBox() const { return m_feedbackBox; }
    StudentImportPreviewView* studentSheet() const { return m_studentSheet; }
    BundlePreviewView* bundleSheet() const { return m_bundleSheet; }
    QFileDialog* fileDialog() const { return m_dialog; }
    WorkProgressOverlay* progress() const { return m_progress; }

    QPushButton* exportStudentsButton() const { return m_exportStudents; }
    QPushButton* exportBackupButton() const { return m_exportBackup; }
    QPushButton* importStudentsButton() const { return m_importStudents; }
    QPushButton* importBackupButton() const { return m_importBackup; }
    QLabel* studentCountLabel() const { return m_studentCount; }

private:
    void build();
    void refreshStudentCount();
    void report(const QString& message);
    void chooseStudentsExport();
    void chooseStudentsImport();
    void chooseBackupExport();
    void chooseBackupImport();
    void openDialog(QFileDialog* dialog, const std::function<void(const QString&)>& chosen);

    ModelContext& m_context;
    QString m_feedback;
    QPointer<AlertBox> m_feedbackBox;
    QPointer<StudentImportPreviewView> m_studentSheet;
    QPointer<BundlePreviewView> m_bundleSheet;
    QPointer<QFileDialog> m_dialog;
    WorkProgressOverlay* m_progress = nullptr;

    QLabel* m_studentCount = nullptr;
    QPushButton* m_exportStudents = nullptr;
    QPushButton* m_exportBackup = nullptr;
    QPushButton* m_importStudents = nullptr;
    QPushButton* m_importBackup = nullptr;
};
