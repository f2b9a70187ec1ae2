#pragma once

// The Partners section: the partner organisations as cards, narrowed by one search over their
// profiles, contacts and hosted projects, with "Add Partner" in the toolbar. Cards open the partner
// and contact editors and ask to delete partners and contacts; a deletion whose save fails is
// undone and reported in the alert "Couldn't save that change".

#include "model/Enums.h"
#include "partners/views/PartnerContactEditorView.h"
#include "partners/views/PartnerEditorView.h"
#include "shell/ViewEnvironment.h"

#include "ui/AlertBox.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>

class ContentUnavailableView;
class LazyCardList;
class Partner;
class PartnerCard;
class QToolButton;
class SearchField;

class PartnersView : public QWidget {
    Q_OBJECT
public:
    explicit PartnersView(const ViewEnvironment& environment, QWidget* parent = nullptr);

    // The partners shown for the current search, in order.
    QList<Partner*> filteredPartners() const;

    void addPartner();
    void editPartner(const QUuid& partnerId);
    // Opens the contact editor for a new contact of the partner, its picker at type.
    void addContact(const QUuid& partnerId, PartnerContactType type);
    // Opens the contact editor for a contact, its picker at the contact's own type.
    void editContact(const QUuid& contactId);
    // Ask for confirmation (deleteConfirmation()); its destructive button deletes and saves.
    void requestPartnerDeletion(const QUuid& partnerId);
    void requestContactDeletion(const QUuid& contactId);

    // Replaces how website and e-mail links are opened (tests record them instead).
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // Widgets, for tests and screenshots.
    SearchField* searchField() const { return m_search; }
    QToolButton* addButton() const { return m_add; }
    // The cards built now (those in or near the window), in order.
    QList<PartnerCard*> cards() const;
    // The card of a shown partner, built at once if it was not; null when the partner is not shown.
    PartnerCard* card(const QUuid& partnerId) const;
    LazyCardList* cardList() const { return m_cardList; }
    // The empty state while it is shown, else null.
    ContentUnavailableView* shownEmptyState() const;
    PartnerEditorView* partnerEditor() const { return m_partnerEditor; }
    PartnerContactEditorView* contactEditor() const { return m_contactEditor; }
    AlertBox* deleteConfirmation() const { return m_confirmation; }
    AlertBox* errorAlert() const { return m_alert; }

private:
    // What a card shows, by record and revision: the partner, its contacts, its hosted cards and
    // their students.
    using Revisions = QList<std::pair<QUuid, quint32>>;

    void refresh();
    QWidget* makeCard(const QUuid& partnerId);
    void deleteRecord(class Record* record);
    void showConfirmation(const QString& title, const QString& message, const QString& action,
                          std::function<void()> onConfirm);

    ModelContext& m_context;
    std::function<void(const QUrl&)> m_openUrl;
    QString m_query;
    QHash<QUuid, Revisions> m_shown; // by partner: the records its card was built from
    QToolButton* m_add = nullptr;
    SearchField* m_search = nullptr;
    LazyCardList* m_cardList = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QPointer<PartnerEditorView> m_partnerEditor;
    QPointer<PartnerContactEditorView> m_contactEditor;
    QPointer<AlertBox> m_confirmation;
    QPointer<AlertBox> m_alert;
};
