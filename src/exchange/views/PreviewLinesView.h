#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

// The scrolling list of a preview sheet: one line per previewed row or file. An entry is a
// symbol and a wrapping text in one tone, with an optional second line (caption, berry); a file
// header is a name in medium weight with a caption at the trailing edge. Any line may end its
// group with a divider. A list view, not a stack of labels, so that a file of ten thousand rows
// opens at once; reachable by keyboard (arrows and Page keys move through it).

struct PreviewLine {
    enum class Kind { entry, fileHeader };
    enum class Tone { green, teal, secondary, berry, red, primary };

    Kind kind = Kind::entry;
    QString symbol;
    QString text;
    Tone tone = Tone::primary;
    bool caption = false; // the caption font for the text
    QString detail;       // entry: the second line; file header: the trailing caption
    bool dividerBelow = false;
};

class PreviewLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { LineRole = Qt::UserRole + 1 };

    explicit PreviewLinesModel(QList<PreviewLine> lines, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const PreviewLine& line(int row) const { return m_lines.at(row); }
    const QList<PreviewLine>& lines() const { return m_lines; }

private:
    QList<PreviewLine> m_lines;
};

class PreviewLinesView : public QListView {
    Q_OBJECT
public:
    explicit PreviewLinesView(QList<PreviewLine> lines, QWidget* parent = nullptr);
    PreviewLinesModel* linesModel() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PreviewLinesModel* m_model;
};

class PreviewLinesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PreviewLinesDelegate(QListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Layout;
    Layout layout(const PreviewLine& line, int width) const;
    QListView* m_view;
};
