#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A titled section that shows its content only while expanded: a flat button with a chevron
// (pointing right while collapsed, down while expanded) and the title, then the content below
// it. A click, or Space on the focused button, toggles it. A title wider than the group is
// shortened at its end, the whole title then shown as the button's tooltip.
class DisclosureGroup : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of content. spacing: the room between the title and the content.
    DisclosureGroup(const QString& title, QWidget* content, bool expanded = false, int spacing = 6,
                    QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    QString title() const;
    void setTitle(const QString& title);
    QToolButton* toggleButton() const { return m_toggle; }
    QWidget* content() const { return m_content; }

signals:
    void expandedChanged(bool expanded);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateChevron();
    void fitTitle();

    QToolButton* m_toggle;
    QWidget* m_content;
    QString m_title;
    bool m_expanded = false;
};
