#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The "New concentration" alert: a name field, "Starts from the <concentration> requirements
// for <year>.", "Cancel" and the default button "Add". Accepted with the name as typed.
// An alert, not a sheet: no form to scroll and no SheetFooter.
class NewConcentrationDialog : public QDialog {
    Q_OBJECT
public:
    NewConcentrationDialog(const QString& sourceConcentration, const QString& year,
                           QWidget* parent = nullptr);

    QString name() const;
    QLineEdit* nameField() const { return m_name; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString message() const { return m_message; }

private:
    QString m_message;
    QLineEdit* m_name;
    QPushButton* m_add;
    QPushButton* m_cancel;
};
