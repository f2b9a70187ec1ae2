#pragma once

#include "ui/SurfaceCard.h"

class QGridLayout;
class QLabel;

// One section of a settings tab: a card with the section's heading over a two-column grid. Row
// labels stand right-aligned in the first column; controls, captions and notes all start in the
// second, so that every section of a tab lines up once the tab gives them one label width.
class SettingsSection : public SurfaceCard {
    Q_OBJECT
public:
    static constexpr int columnSpacing = 14;
    static constexpr int rowSpacing = 7;

    explicit SettingsSection(const QString& title, QWidget* parent = nullptr);

    // A labelled row; the field stretches over the second column unless alignment says otherwise.
    void addRow(const QString& label, QWidget* field, Qt::Alignment alignment = {});
    // A row with no label: the widget in the second column.
    void addField(QWidget* widget, Qt::Alignment alignment = {});
    // A caption (callout font, secondary colour, wrapping) under the rows above.
    QLabel* addCaption(const QString& text);

    // The width the first column needs for this section's own labels.
    int labelWidthHint() const;
    void setLabelWidth(int width);

    // A caption label as the sections draw them, for widgets that lay out their own rows.
    static QLabel* makeCaption(const QString& text);
    // A row label as the sections draw them.
    static QLabel* makeRowLabel(const QString& text);

private:
    QGridLayout* m_grid;
    QList<QLabel*> m_labels;
    int m_rows = 0;
};
