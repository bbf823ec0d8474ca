#pragma once
// Pieces the editors and viewers share: the styles of captions, grid headings
// and the "保存終了" button, and grids sized to a number of rows.

#include <QString>
#include <string>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace torineo {

inline constexpr const char* FIELD_LABEL_STYLE = "QLabel { background-color: #00B0F0; padding: 1px 4px; }";
inline constexpr const char* BLUE_CAPTION_STYLE = "QLabel { color: #0070C0; }";
inline constexpr const char* GRID_HEADER_STYLE =
    "QHeaderView::section { color: #0000ff; background-color: #cccccc; border: 1px solid #a0a0a0; padding: 0 2px; }";
inline constexpr const char* SAVE_BUTTON_STYLE =
    "QPushButton { color: white; background-color: blue; border: 2px outset #90a4ae; padding: 2px 8px; }"
    "QPushButton:pressed { border-style: inset; }";

// Sets a style sheet and gives back the window font the sheet took away.
void styleWidget(QWidget& widget, const char* styleSheet);

QString qText(const std::string& text);

// A button that Enter in a field does not press; `widthInCharacters`
// above 0 fixes its width to that many characters of its font.
QPushButton* windowButton(const QString& text, const QString& name, QWidget* parent, int widthInCharacters = 0);

// Rows `rowHeight` high that the user cannot resize; `visibleRows` above 0
// fixes the grid's height to that many rows.
void fixRows(QTableView& grid, int rowHeight, int visibleRows);

// Rows of the grid's font height, fixed, with the grid's headings styled;
// `visibleRows` above 0 fixes the height to that many rows.
void setUpGrid(QTableView& grid, int visibleRows, bool rowNumbers);

}  // namespace torineo
