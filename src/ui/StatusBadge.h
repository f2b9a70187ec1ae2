#pragma once

#include "ui/Theme.h"

#include <QString>
#include <QWidget>

// A coloured capsule label: an optional symbol and a text, drawn in the badge's colour on a
// capsule of the same colour at opacity 0.18, in the caption font at medium weight.
class StatusBadge : public QWidget {
    Q_OBJECT
public:
    // systemImage names a symbol (ui/Symbol.h) drawn before the text; empty draws none.
    StatusBadge(const QString& text, Theme::Color color, const QString& systemImage = {},
                QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Theme::Color color() const { return m_color; }
    void setColor(Theme::Color color);
    QString systemImage() const { return m_systemImage; }
    void setSystemImage(const QString& name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont badgeFont() const;
    int symbolSide() const;

    QString m_text;
    Theme::Color m_color;
    QString m_systemImage;
};
