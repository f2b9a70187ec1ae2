#pragma once

// The "Requirements" tab of the settings window: for one catalog year and one concentration at
// a time, the requirement groups that the degree audit applies, each edited in place; adding a
// concentration by copying the selected one, starting a new cohort by copying the latest year,
// and the programme's thresholds for reference. With no catalog course at all it only points to
// the Catalog section.

#include "catalog/DegreeRequirements.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class ContentUnavailableView;
class ErrorRow;
class ModelContext;
#include "catalog/views/NewConcentrationDialog.h"
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RequirementGroupCard;
class SurfaceCard;

class DegreeRequirementsSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit DegreeRequirementsSettingsView(ModelContext& context, QWidget* parent = nullptr);

    RequirementsEditor& editor() { return m_editor; }

    // Opens the "New concentration" alert (newConcentrationDialog()).
    void requestNewConcentration();
    void startNewCohort();
    void addRequirementGroup();

    // Replaces the clock's year used when the latest catalog year has no four-digit year.
    void setCurrentYear(std::function<int()> year) { m_currentYear = std::move(year); }

    // Widgets, for tests and screenshots.
    // The empty state while the catalog has no course, else null.
    ContentUnavailableView* shownEmptyState() const;
    QComboBox* yearPicker() const { return m_year; }
    QComboBox* concentrationPicker() const { return m_concentration; }
    QPushButton* addConcentrationButton() const { return m_addConcentration; }
    QPushButton* newCohortButton() const { return m_newCohort; }
    QPushButton* addGroupButton() const { return m_addGroup; }
    // The error text shown under the groups' scroller, or empty.
    QString errorText() const;
    QList<RequirementGroupCard*> groupCards() const;
    // The "No requirement groups for …" box, null while groups are listed.
    SurfaceCard* noGroupsBox() const;
    QLabel* noGroupsLabel() const { return m_noGroupsText; }
    SurfaceCard* thresholdsBox() const { return m_thresholds; }
    NewConcentrationDialog* newConcentrationDialog() const { return m_dialog; }

private:
    QWidget* buildContent();
    void refresh();
    void refreshPickers();
    void showSaveError();
    void refreshGroups();

    RequirementsEditor m_editor;
    std::function<int()> m_currentYear;
    QStackedWidget* m_pages = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QComboBox* m_year = nullptr;
    QComboBox* m_concentration = nullptr;
    QPushButton* m_addConcentration = nullptr;
    QPushButton* m_newCohort = nullptr;
    ErrorRow* m_error = nullptr;
    QWidget* m_groupList = nullptr;
    QVBoxLayout* m_groupLayout = nullptr;
    QHash<QUuid, RequirementGroupCard*> m_cards;
    SurfaceCard* m_noGroups = nullptr;
    QLabel* m_noGroupsText = nullptr;
    QPushButton* m_addGroup = nullptr;
    SurfaceCard* m_thresholds = nullptr;
    QPointer<NewConcentrationDialog> m_dialog;
};
