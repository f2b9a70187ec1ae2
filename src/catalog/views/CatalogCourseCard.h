#pragma once

#include "ui/SurfaceCard.h"

#include <QHash>
#include <QUuid>

class CatalogCourse;
class CatalogOfferingRow;
class FlowLayout;
class LineLimitedLabel;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RevealFrame;
class StatusBadge;

// The card of one catalog course on the Catalog screen. Collapsed: the header (code, title,
// credits, campus and modality badges, catalog year, "Edit") and a two-line description preview.
// Expanded: the description, the requirement groups that list the course, its notes and its
// instruction history, one editable row per term, newest first. A click (or Space / Return) on
// the header asks to toggle. The card saves nothing and keeps no state but what it shows: its
// rows write term, section and instructor into the offerings, everything else is asked of the
// screen through its signals. refresh() reads the course again and keeps the widgets (and so the
// focus) of what is still shown. Animated, the details grow in (or shrink away) with a fade and a
// slide from the top, and rows of terms added or deleted grow in or shrink away.
class CatalogCourseCard : public SurfaceCard {
    Q_OBJECT
public:
    // The course must outlive the card (records stay readable as tombstones).
    explicit CatalogCourseCard(CatalogCourse& course, QWidget* parent = nullptr);

    QUuid courseId() const { return m_id; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded, bool animated = false);
    // animated: rows that come or go grow in or shrink away (while the details are shown).
    void refresh(bool animated = false);

    // For tests and keyboard checks.
    QWidget* header() const { return m_header; }
    QLabel* codeLabel() const { return m_code; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* creditsLabel() const { return m_credits; }
    StatusBadge* campusBadge() const { return m_campus; }
    // Null while the course has no modality.
    StatusBadge* modalityBadge() const;
    QLabel* yearLabel() const { return m_year; }
    QPushButton* editButton() const { return m_edit; }
    // The collapsed card's description preview, null while it is not shown.
    LineLimitedLabel* descriptionPreview() const;
    QWidget* details() const { return m_details; }
    // What holds the details and moves them in and out.
    RevealFrame* detailsFrame() const { return m_detailsFrame; }
    QLabel* descriptionLabel() const { return m_description; }
    QStringList groupChips() const;
    // The notes, null while not shown.
    QLabel* notesLabel() const;
    QPushButton* addTermButton() const { return m_addTerm; }
    // "No terms recorded yet. …", null while terms are listed.
    QLabel* noTermsLabel() const;
    // The rows in the order shown, without those of deleted terms still shrinking away.
    QList<CatalogOfferingRow*> rows() const;
    CatalogOfferingRow* row(const QUuid& offeringId) const { return m_rows.value(offeringId); }

signals:
    void toggleRequested();
    void editRequested();
    void addOfferingRequested();
    void uploadSyllabusRequested(const QUuid& offeringId);
    void openSyllabusRequested(const QUuid& offeringId);
    void removeSyllabusRequested(const QUuid& offeringId);
    void deleteOfferingRequested(const QUuid& offeringId);
    void commitRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildDetails();
    void refreshRows(bool animated);
    void placeRows(const QList<QWidget*>& kept);
    void updateHistoryPlaceholder();
    void updateChevron();

    CatalogCourse& m_course;
    QUuid m_id;
    bool m_expanded = false;
    QWidget* m_header = nullptr;
    QLabel* m_chevron = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_credits = nullptr;
    StatusBadge* m_campus = nullptr;
    StatusBadge* m_modality = nullptr;
    QLabel* m_year = nullptr;
    QPushButton* m_edit = nullptr;
    LineLimitedLabel* m_preview = nullptr;
    QWidget* m_details = nullptr;
    RevealFrame* m_detailsFrame = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_chips = nullptr;
    FlowLayout* m_chipLayout = nullptr;
    QStringList m_chipNames;
    QLabel* m_notes = nullptr;
    QPushButton* m_addTerm = nullptr;
    QLabel* m_noTerms = nullptr;
    QWidget* m_grid = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    QHash<QUuid, CatalogOfferingRow*> m_rows;
};
