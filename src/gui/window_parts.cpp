#include "gui/window_parts.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/theme.h"

namespace torineo {

namespace {

// Letters that reach highest and lowest in the texts the grids show.
const QString& tallestLetters() {
    static const QString letters = QStringLiteral("漢字あア０Agjpqy()");
    return letters;
}
// Blank pixels above the letters of a row.
constexpr int ROW_GAP = 1;
constexpr double SMALLEST_GRID_POINTS = 8.0;
constexpr double POINT_STEP = 0.5;

// Japanese fonts keep a wide blank above their letters in every line; a cell
// set on the line's bottom instead of its middle shows its text whole in a
// row of gridRowHeight(), the blank cut away.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignBottom;
    }
};

}  // namespace

void styleWidget(QWidget& widget, const char* styleSheet) {
    widget.setStyleSheet(styleSheet);
    widget.setFont(uiFont());
}

QString qText(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QPushButton* windowButton(const QString& text, const QString& name, QWidget* parent, int widthInCharacters) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (widthInCharacters > 0) button->setFixedWidth(charactersWide(button->font(), widthInCharacters));
    return button;
}

int gridRowHeight(const QFont& font) {
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(tallestLetters());
    return ROW_GAP + std::max(metrics.descent(), ink.bottom() + 1) - ink.top();
}

void setUpGrid(QTableView& grid, bool rowNumbers) {
    styleWidget(grid, GRID_HEADER_STYLE);
    grid.setItemDelegate(new CellDelegate(&grid));
    // One line per cell, cut at its end with "…", never wrapped.
    grid.setWordWrap(false);
    grid.setTabKeyNavigation(false);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid.verticalHeader()->setVisible(rowNumbers);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int rowHeight = gridRowHeight(grid.font());
    grid.verticalHeader()->setMinimumSectionSize(rowHeight);
    grid.verticalHeader()->setDefaultSectionSize(rowHeight);
}

void setColumnWidths(QTableView& grid, int characters) {
    QHeaderView& headings = *grid.horizontalHeader();
    const int written = charactersWide(grid.font(), characters);
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        headings.resizeSection(column, std::max(written, headings.sectionSizeHint(column)));
    }
}

void fitRows(QTableView& grid, int visibleRows) {
    // Lay the window out down to the grid first, so that the grid has the height the window gives it.
    grid.window()->ensurePolished();
    std::vector<QLayout*> layouts;
    for (QWidget* widget = grid.parentWidget(); widget != nullptr;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (widget->layout() != nullptr) layouts.push_back(widget->layout());
    }
    for (auto layout = layouts.rbegin(); layout != layouts.rend(); ++layout) (*layout)->activate();
    QHeaderView& headings = *grid.horizontalHeader();
    headings.setFont(grid.font());
    const bool scrollBarShown = grid.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const int height = grid.height() - 2 * grid.frameWidth() - headings.sizeHint().height() -
                       (scrollBarShown ? grid.horizontalScrollBar()->sizeHint().height() : 0);
    const int rowHeight = height / visibleRows;
    QFont font = grid.font();
    while (gridRowHeight(font) > rowHeight && font.pointSizeF() > SMALLEST_GRID_POINTS) {
        font.setPointSizeF(font.pointSizeF() - POINT_STEP);
    }
    grid.setFont(font);
    // The row numbers in the cells' size; the grid's style sheet would keep them in its own.
    grid.verticalHeader()->setStyleSheet(QStringLiteral("QHeaderView { font-size: %1pt; }").arg(font.pointSizeF()));
    grid.verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid.verticalHeader()->setMinimumSectionSize(rowHeight);
    grid.verticalHeader()->setDefaultSectionSize(rowHeight);
}

}  // namespace torineo
