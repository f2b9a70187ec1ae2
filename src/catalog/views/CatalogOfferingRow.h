#pragma once

#include <QUuid>
#include <QWidget>

class CourseOffering;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// One term of a course's instruction history on the course card: the term (with a warning when
// it cannot be read as a term), section and instructor, edited in place and written into the
// offering at each change; the syllabus (upload, or open with a menu to replace or remove it);
// and a button to delete the term. Return in a text field, or leaving a field after typing in
// it, asks to commit (save).
class CatalogOfferingRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int termWidth = 120;
    static constexpr int sectionWidth = 70;
    static constexpr int instructorMinimumWidth = 160;
    static constexpr int syllabusWidth = 220;
    static constexpr int deleteWidth = 22;
    static constexpr int columnSpacing = 12;

    // The offering must outlive the row (records stay readable as tombstones).
    explicit CatalogOfferingRow(CourseOffering& offering, QWidget* parent = nullptr);

    // Makes the instructor and syllabus columns (a row's cells or the grid's headings, each
    // added with stretch 1) share the width left by the fixed columns evenly, each at least its
    // minimum: a long syllabus file name gets room on a wide card.
    static void shareSpareWidth(QWidget* instructor, QWidget* syllabus);

    QUuid offeringId() const { return m_id; }
    // Reads the offering again: texts changed elsewhere, the warning and the syllabus cell.
    void refresh();

    QLineEdit* termField() const { return m_term; }
    QLabel* termWarning() const { return m_warning; }
    QLineEdit* sectionField() const { return m_section; }
    QLineEdit* instructorField() const { return m_instructor; }
    // "Upload syllabus…", null while the offering has a syllabus.
    QPushButton* uploadButton() const { return m_upload; }
    // The file button and its menu, null while there is no syllabus.
    QPushButton* fileButton() const { return m_file; }
    QToolButton* fileMenuButton() const { return m_menuButton; }
    QMenu* fileMenu() const { return m_menu; }
    QPushButton* deleteButton() const { return m_delete; }

signals:
    void commitRequested();
    void uploadSyllabusRequested(const QUuid& offeringId);
    void openSyllabusRequested(const QUuid& offeringId);
    void removeSyllabusRequested(const QUuid& offeringId);
    void deleteRequested(const QUuid& offeringId);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* textField(const QString& placeholder, const QString& name);
    // Says that the advisor set field of the offering in its row.
    void setByAdvisor(const char* field);
    void rebuildSyllabusCell();
    void updateFileButtonText();
    void updateIcons();

    CourseOffering& m_offering;
    QUuid m_id;
    QLineEdit* m_term;
    QLabel* m_warning;
    QLineEdit* m_section;
    QLineEdit* m_instructor;
    QWidget* m_syllabusCell;
    QHBoxLayout* m_syllabusLayout;
    QPushButton* m_upload = nullptr;
    QPushButton* m_file = nullptr;
    QToolButton* m_menuButton = nullptr;
    QMenu* m_menu = nullptr;
    QPushButton* m_delete;
    // What the syllabus cell was built for: presence and file name.
    bool m_shownHasSyllabus = false;
    QString m_shownFileName;
    bool m_cellBuilt = false;
};
