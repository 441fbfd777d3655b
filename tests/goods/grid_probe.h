// What a goods grid shows as painted or edited: its open line editor and the ink of a title.
#pragma once

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace goods_test {

// The grid's open line editor (closed ones may wait for their deletion).
inline QLineEdit* lineEditor(QTableView* grid) {
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible() && !qobject_cast<QComboBox*>(e->parentWidget())) return e;
    return nullptr;
}

inline QLineEdit* openEditor(QTableView* grid, int row, int column) {
    const QModelIndex i = grid->model()->index(row, column);
    grid->setCurrentIndex(i);
    grid->edit(i);
    return lineEditor(grid);
}

// The ink (pixels darker than the title row's background) of one title as painted, from
// column from of its section on; the section's border column is left out.
struct TitleInk {
    int left = -1, right = -1;  // first and last column with ink, from the section's left
    std::vector<int> rows;      // the ink's width in each row that has some, top to bottom
};

inline TitleInk titleInk(QHeaderView* head, int section, int from = 0) {
    const QImage img = head->grab().toImage();
    const int x0 = head->sectionViewportPosition(section);
    const int w = head->sectionSize(section);
    TitleInk ink;
    for (int y = 0; y < img.height(); ++y) {
        int l = -1, r = -1;
        for (int x = from; x < w - 1; ++x) {
            if (qGray(img.pixel(x0 + x, y)) >= 128) continue;
            if (l < 0) l = x;
            r = x;
        }
        if (l < 0) continue;
        ink.rows.push_back(r - l + 1);
        ink.left = ink.left < 0 ? l : std::min(ink.left, l);
        ink.right = std::max(ink.right, r);
    }
    return ink;
}

}  // namespace goods_test
