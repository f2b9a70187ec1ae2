#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The bar across the top of a section screen: the screen's navigation title at the leading edge
// and its toolbar actions (symbol and text) at the trailing edge, in the order added.
class ScreenToolbar : public QWidget {
    Q_OBJECT
public:
    explicit ScreenToolbar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);

    // Adds an action button; its text is shown literally (an "&" is not a mnemonic). help, when
    // given, is the button's tooltip. The bar owns the button.
    QToolButton* addAction(const QString& text, const QString& systemImage, const QString& help = {});

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateIcons();

    QLabel* m_title;
    QHBoxLayout* m_layout;
};
