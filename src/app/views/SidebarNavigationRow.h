#pragma once

#include <QAbstractButton>

// One row of the sidebar: a symbol, a title and an optional trailing badge, on a rounded
// background that is teal when selected and faint while the pointer is over it. Also serves
// as the Settings button, which is never drawn as selected.
class SidebarNavigationRow : public QAbstractButton {
    Q_OBJECT
public:
    SidebarNavigationRow(const QString& title, const QString& systemImage, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Empty hides the badge.
    QString badge() const { return m_badge; }
    void setBadge(const QString& badge);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_systemImage;
    QString m_badge;
    bool m_selected = false;
    bool m_hovered = false;
};
