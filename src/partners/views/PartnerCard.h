#pragma once

#include "model/Enums.h"
#include "ui/SurfaceCard.h"

#include <QUuid>

class LinkButton;
class Partner;
class PartnerLogo;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// One partner organisation as a card: logo, name, sector and website; description, facts and
// notes; the contacts by role (a "Not recorded" row for each key role nobody holds); the hosted
// project cards. The card copies what it shows and changes nothing: each control asks the screen
// through a signal, which opens an editor or a confirmation.
class PartnerCard : public SurfaceCard {
    Q_OBJECT
public:
    explicit PartnerCard(const Partner& partner, QWidget* parent = nullptr);

    QUuid partnerId() const { return m_id; }

    PartnerLogo* logo() const { return m_logo; }
    QLabel* nameLabel() const { return m_name; }
    // The website as a link, or else as plain teal text (an address that cannot be opened); each
    // null otherwise.
    LinkButton* websiteLink() const { return m_websiteLink; }
    QLabel* websiteLabel() const { return m_website; }
    QPushButton* editButton() const { return m_edit; }
    QToolButton* actionsButton() const { return m_actions; }
    QMenu* actionsMenu() const { return m_menu; }
    QPushButton* addContactButton() const { return m_addContact; }
    QLabel* contactsHeader() const { return m_contactsHeader; }
    QLabel* projectsHeader() const { return m_projectsHeader; }

    // The fact captions shown, in order.
    QStringList factLabels() const;
    // One line per contact row, "<type title>: <name>", and per missing row, "<type title>: Not recorded".
    QStringList contactRows() const;
    // The project titles shown, in order.
    QStringList projectTitles() const;
    // The "Add" button of the missing row of a type; the "Edit" and trash buttons of a contact's row.
    QPushButton* addButtonFor(PartnerContactType type) const;
    QPushButton* editButtonFor(const QUuid& contactId) const;
    QToolButton* deleteButtonFor(const QUuid& contactId) const;
    // The e-mail link of a contact's row, or null when none is shown.
    LinkButton* emailLinkFor(const QUuid& contactId) const;

signals:
    void editRequested();
    void deleteRequested();
    void addContactRequested(PartnerContactType type);
    void editContactRequested(const QUuid& contactId);
    void deleteContactRequested(const QUuid& contactId);
    // A link of the card (website or e-mail) was chosen.
    void linkActivated(const QUrl& url);

private:
    QWidget* buildHeader(const Partner& partner);
    QWidget* buildContacts(const Partner& partner);
    QWidget* buildProjects(const Partner& partner);

    QUuid m_id;
    PartnerLogo* m_logo = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_website = nullptr;
    LinkButton* m_websiteLink = nullptr;
    QPushButton* m_edit = nullptr;
    QToolButton* m_actions = nullptr;
    QMenu* m_menu = nullptr;
    QPushButton* m_addContact = nullptr;
    QLabel* m_contactsHeader = nullptr;
    QLabel* m_projectsHeader = nullptr;
    QList<QLabel*> m_factLabels;
    QStringList m_contactRows;
    QStringList m_projectTitles;
};
