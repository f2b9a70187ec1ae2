#pragma once

// A segmented choice of one of a few options: side-by-side segments in one rounded frame, the
// chosen one filled. Each segment is a button: Tab reaches the chosen one, the arrow keys move the
// choice, Space or a click chooses.

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    // One segment per title, each with the symbol of the same index when symbols are given.
    SegmentedPicker(const QStringList& titles, const QStringList& symbols = {}, QWidget* parent = nullptr);

    int current() const;
    void setCurrent(int index);
    QAbstractButton* segment(int index) const;

signals:
    // The advisor chose another segment (not emitted by setCurrent).
    void currentChanged(int index);
    // The advisor chose a segment, the current one included (not emitted by setCurrent).
    void activated(int index);

private:
    QButtonGroup* m_group;
};
