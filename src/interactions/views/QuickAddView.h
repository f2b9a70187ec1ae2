#pragma once

// The content of the "Quick Add" window: log an interaction for a currently enrolled student
// from a title and an optional description. The interaction is saved as a new scheduled
// meeting through the interaction save transaction; on success the form clears itself and asks
// its window to close. The student list follows the store live.

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class ModelContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class ErrorRow;
class LazyCardList;
class Student;

class GrowingTextEdit;

class QuickAddView : public QWidget {
    Q_OBJECT
public:
    // context: the open store's main context; it must outlive the view.
    explicit QuickAddView(ModelContext* context, QWidget* parent = nullptr);

    // Save: logs the interaction; on success resets and emits closeRequested. On failure the
    // message shows after "Unable to save interaction. " and every field is kept.
    void save();
    // Cancel: resets and emits closeRequested.
    void cancel();
    // Empties the title, the description and the search, and clears the chosen student and the
    // error. Keyboard focus stays where it is.
    void reset();

    bool canSave() const;
    // The title or the description holds text: what closing the application would drop.
    bool holdsTypedText() const;
    std::optional<QUuid> selectedStudentID() const { return m_selectedStudentID; }
    void setSelectedStudentID(std::optional<QUuid> id);
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    // The students offered, in order, as of now. Worked out again only after a student record
    // changed (ModelContext::changeCount), so a key typed in the search does not sort the
    // caseload again.
    QList<Student*> activeStudents() const;

    QLineEdit* titleEdit() const { return m_title; }
    GrowingTextEdit* descriptionEdit() const { return m_description; }
    QComboBox* studentPicker() const { return m_picker; }
    QLineEdit* searchEdit() const { return m_search; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The search result rows built so far, in order (each chooses its student): the results are
    // a lazy list that builds rows only in and near its scrolled window.
    QList<QPushButton*> resultButtons() const;

signals:
    // The window should close (after a successful save or a cancel).
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // The arrow keys move from the search field into the results and between them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusRow(qsizetype index);
    void moveFocusAfterChoice();
    void refresh();
    void refreshPicker(const QList<Student*>& active);
    void refreshResults(const QList<Student*>& active);
    // The result area is as tall as its rows, up to its limit.
    void fitResults();
    // The built rows sit right after the search field in the focus chain.
    void orderRows();
    void showError();

    QPointer<ModelContext> m_context;
    std::optional<QUuid> m_selectedStudentID;
    std::optional<QString> m_errorMessage;
    // activeStudents() as of the students' change count m_activeStamp, and the count the picker
    // was filled at.
    mutable QList<Student*> m_active;
    mutable std::optional<quint64> m_activeStamp;
    std::optional<quint64> m_pickerStamp;

    QLineEdit* m_title;
    GrowingTextEdit* m_description;
    QLabel* m_noStudents;
    QWidget* m_studentArea;
    QComboBox* m_picker;
    QWidget* m_chosenRow;
    QLabel* m_chosenName;
    QLabel* m_chosenEmail;
    QPushButton* m_change;
    QWidget* m_searchBlock;
    QLineEdit* m_search;
    QScrollArea* m_results;
    QWidget* m_resultPage;
    LazyCardList* m_rows;
    // The matching students by id, for the rows the list builds.
    QHash<QUuid, Student*> m_matches;
    QLabel* m_noMatches;
    ErrorRow* m_error;
    QPushButton* m_cancel;
    QPushButton* m_save;
};
