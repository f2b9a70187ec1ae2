#pragma once

#include <QWidget>

class LinkButton;

// How to import the academic calendar: where the registrar's page offers the calendar PDF (with a
// picture of that page) and the way through "Import calendar" and "Choose PDF…". The screen shows it
// in a popover; it has no buttons of its own. Its link always leads to the registrar's own page,
// whatever address the settings hold.
class AcademicCalendarHelp : public QWidget {
    Q_OBJECT
public:
    explicit AcademicCalendarHelp(QWidget* parent = nullptr);

    // "Open the Halvern academic calendar", or null when the page address is not a valid address.
    LinkButton* registrarLink() const { return m_link; }

private:
    LinkButton* m_link = nullptr;
};
