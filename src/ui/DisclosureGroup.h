#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A titled group whose content folds away: a flat header button with a chevron (pointing right
// while collapsed, down while expanded) and the title, and below it the content, shown only while
// expanded. Starts collapsed. The header takes keyboard focus; Space toggles it.
class DisclosureGroup : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of content.
    DisclosureGroup(const QString& title, QWidget* content, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    bool isExpanded() const;
    void setExpanded(bool expanded);

    QToolButton* headerButton() const { return m_header; }
    QWidget* content() const { return m_content; }

signals:
    void expandedChanged(bool expanded);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateChevron();

    QToolButton* m_header;
    QWidget* m_content;
    bool m_expanded = false;
};
