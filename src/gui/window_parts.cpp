#include "gui/window_parts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <string>

#include "gui/theme.h"

namespace torineo {

namespace {
constexpr int ROW_PADDING = 4;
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

void fixRows(QTableView& grid, int rowHeight, int visibleRows) {
    grid.verticalHeader()->setMinimumSectionSize(rowHeight);
    grid.verticalHeader()->setDefaultSectionSize(rowHeight);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (visibleRows > 0) {
        grid.setFixedHeight(grid.horizontalHeader()->sizeHint().height() + visibleRows * rowHeight +
                            2 * grid.frameWidth());
    }
}

void setUpGrid(QTableView& grid, int visibleRows, bool rowNumbers) {
    styleWidget(grid, GRID_HEADER_STYLE);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid.verticalHeader()->setVisible(rowNumbers);
    fixRows(grid, grid.fontMetrics().height() + ROW_PADDING, visibleRows);
}

}  // namespace torineo
