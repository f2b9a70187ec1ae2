#pragma once

#include <QLayout>
#include <QList>

// A header row: a title at the leading edge and its actions (buttons, links) at the trailing
// edge. When the row is too narrow for the title's preferred width beside the actions, the
// actions move onto lines of their own under the title, at the leading edge and wrapping as a
// flow of items; a wrapping title then takes the whole width. The height follows the width
// (height-for-width), so nothing is ever cut off on the right.
class TitleActionsLayout : public QLayout {
public:
    explicit TitleActionsLayout(QWidget* parent = nullptr);
    ~TitleActionsLayout() override;

    // The title (the first item added with addWidget counts as the title when none is set).
    void setTitle(QWidget* title);
    // An action, after the ones already added.
    void addAction(QWidget* action);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect (only measures when apply is false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;
    int actionsWidth() const;

    QLayoutItem* m_title = nullptr;
    QList<QLayoutItem*> m_actions;
};
