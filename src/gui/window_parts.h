#pragma once
// Pieces the windows share: the styles of captions, grid headings and the
// coloured buttons, and grids whose headings show whole and whose rows fit
// the height the window gives them.

#include <QString>
#include <string>

class QFont;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace torineo {

inline constexpr const char* FIELD_LABEL_STYLE = "QLabel { background-color: #00B0F0; padding: 1px 4px; }";
inline constexpr const char* BLUE_CAPTION_STYLE = "QLabel { color: #0070C0; }";
inline constexpr const char* GRID_HEADER_STYLE =
    "QHeaderView::section { color: #0000ff; background-color: #cccccc; border: 1px solid #a0a0a0; padding: 0 2px; }";
// White on blue ("保存終了", "実行", "抽出") and white on spring green ("切替");
// the button with the keyboard focus wears an orange frame.
inline constexpr const char* BLUE_BUTTON_STYLE =
    "QPushButton { color: white; background-color: blue; border: 2px outset #90a4ae; padding: 2px 8px; }"
    "QPushButton:pressed { border-style: inset; }"
    "QPushButton:focus { border: 3px solid #ff8c00; }";
inline constexpr const char* GREEN_BUTTON_STYLE =
    "QPushButton { color: white; background-color: springgreen; border: 2px outset #90a4ae; padding: 2px 8px; }"
    "QPushButton:pressed { border-style: inset; }"
    "QPushButton:focus { border: 3px solid #ff8c00; }";

// Sets a style sheet and gives back the window font the sheet took away.
void styleWidget(QWidget& widget, const char* styleSheet);

QString qText(const std::string& text);

// A button that Enter in a field does not press; `widthInCharacters`
// above 0 fixes its width to that many characters of its font.
QPushButton* windowButton(const QString& text, const QString& name, QWidget* parent, int widthInCharacters = 0);

// The height of a grid row that shows text in `font` whole: from the lowest
// point a line reaches to the top of its Japanese and Latin letters.
int gridRowHeight(const QFont& font);

// Headings styled, cells drawn so that rows of gridRowHeight() hold them,
// Tab leaving the grid instead of walking its cells, rows and columns that
// the user cannot resize, row numbers shown or not.
void setUpGrid(QTableView& grid, bool rowNumbers);

// Every column `characters` wide (digits of the grid's font), or as wide as
// its heading where that is wider.
void setColumnWidths(QTableView& grid, int characters);

// Lays the window out and lets `visibleRows` rows share the height the grid
// got, in the largest font up to the grid's own whose text fits
// such a row. The headings keep the grid's font.
void fitRows(QTableView& grid, int visibleRows);

}  // namespace torineo
