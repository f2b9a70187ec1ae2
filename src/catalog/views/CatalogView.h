#pragma once

// The Catalog section: every catalog course of every year and campus as a card, narrowed by a
// search over codes, titles, descriptions, notes, terms, sections and instructors and by catalog
// year, campus and modality. "Add Course" and a card's "Edit" open the course editor; the cards'
// instruction-history actions (add a term, upload, open or remove a syllabus, delete a term after
// confirmation, save edits) are carried out here. The failures of actions that take back their own
// change are shown in the alert "Couldn't complete that"; edits and added terms whose save is
// refused stay pending for the automatic save, which shows the refusal once, in its banner.

#include "catalog/CatalogBrowsing.h"
#include "ui/AlertBox.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class CatalogCourse;
class CatalogCourseCard;
#include "catalog/views/CatalogCourseEditor.h"
class ContentUnavailableView;
class ModelContext;
class QComboBox;
class QFileDialog;
class QToolButton;
class QVBoxLayout;
class SearchField;
struct ViewEnvironment;

class CatalogView : public QWidget {
    Q_OBJECT
public:
    // environment's context must outlive the screen.
    explicit CatalogView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    const CatalogBrowsing::Filters& filters() const { return m_filters; }
    QList<CatalogCourse*> filteredCourses() const;
    bool isExpanded(const QUuid& courseId) const { return m_expanded.contains(courseId); }

    void addCourse();
    void editCourse(const QUuid& courseId);
    // Expands a collapsed card (no save) or collapses an expanded one and saves; the card's
    // details move in or out with the shared spring.
    void toggleExpanded(const QUuid& courseId);
    void addTerm(const QUuid& courseId);
    // Opens the file picker for the offering's syllabus; the chosen file goes to importSyllabus.
    void uploadSyllabus(const QUuid& offeringId);
    // The picker's answer: the chosen file, or none when the pick was cancelled.
    void importSyllabus(const std::optional<QString>& path);
    void openSyllabus(const QUuid& offeringId);
    void removeSyllabus(const QUuid& offeringId);
    // Asks to confirm (deleteConfirmation()); its "Delete" deletes the term.
    void requestTermDeletion(const QUuid& offeringId);
    void deleteTerm(const QUuid& offeringId);
    void saveChanges();

    // Replaces how a syllabus copy is opened (tests record the path instead).
    void setFileOpener(std::function<void(const QString&)> opener) { m_openFile = std::move(opener); }
    // Replaces the temporary folder that syllabus copies go under (tests use their own).
    void setTemporaryRoot(const QString& root) { m_tempRoot = root; }

    // Widgets, for tests and screenshots.
    QToolButton* addButton() const { return m_add; }
    SearchField* searchField() const { return m_search; }
    QComboBox* yearPicker() const { return m_year; }
    QComboBox* campusPicker() const { return m_campus; }
    QComboBox* modalityPicker() const { return m_modality; }
    QList<CatalogCourseCard*> cards() const;
    CatalogCourseCard* card(const QUuid& courseId) const { return m_cards.value(courseId); }
    ContentUnavailableView* shownEmptyState() const;
    CatalogCourseEditor* editor() const { return m_editor; }
    QFileDialog* syllabusPicker() const { return m_picker; }
    AlertBox* deleteConfirmation() const { return m_confirmation; }
    AlertBox* alert() const { return m_alert; }

private:
    QWidget* buildFilterBar(QWidget* parent);
    void setFilters(const CatalogBrowsing::Filters& filters);
    // animated: cards' rows of terms added or deleted grow in or shrink away.
    void refresh(bool animated = false);
    void refreshYearPicker();
    void showMessage(const std::optional<QString>& message);

    ModelContext& m_context;
    CatalogBrowsing::Filters m_filters;
    QSet<QUuid> m_expanded;
    std::optional<QUuid> m_syllabusTarget;
    std::function<void(const QString&)> m_openFile;
    QString m_tempRoot;
    QToolButton* m_add = nullptr;
    SearchField* m_search = nullptr;
    QComboBox* m_year = nullptr;
    QComboBox* m_campus = nullptr;
    QComboBox* m_modality = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QWidget* m_cardList = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
    QHash<QUuid, CatalogCourseCard*> m_cards;
    QPointer<CatalogCourseEditor> m_editor;
    QPointer<QFileDialog> m_picker;
    QPointer<AlertBox> m_confirmation;
    QPointer<AlertBox> m_alert;
};
