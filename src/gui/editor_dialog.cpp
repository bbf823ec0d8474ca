/*
 * Builds a settings window from an EditorLayout and hands the user's actions to the engine as
 * EditorEvents. Button clicks, Enter in a field and the close box all end in give(), which takes a
 * snapshot of the field texts and the selected rows while the engine waits in waitForEvent(). A
 * command given while the engine is not waiting is dropped. Fields are known by their position in
 * the layout: fields_, the event's fieldTexts and the index taken by the setters share that order.
 * "保存終了" does not hide the window by itself; that is left to closeWindow().
 */
#include "gui/editor_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "gui/theme.h"
#include "gui/window_parts.h"

namespace torineo {

namespace {

constexpr int SPACING = 4;
constexpr int MARGIN = 6;
constexpr int BUTTON_CHARACTERS = 8;
// Label, input, unit and a gap before the next field of the row.
constexpr int FIELD_CELLS = 4;

struct ButtonText {
    EditorCommand command;
    const char* text;
    const char* name;
};

constexpr ButtonText BUTTON_TEXTS[] = {
    {EditorCommand::Get, "取得", "getButton"},
    {EditorCommand::Update, "更新", "updateButton"},
    {EditorCommand::Add, "追加", "addButton"},
    {EditorCommand::Delete, "削除", "deleteButton"},
};

// A command listed in a layout's buttons needs its entry in BUTTON_TEXTS. SaveAndClose has none,
// because saveButton() makes that button separately.
const ButtonText& buttonText(EditorCommand command) {
    return *std::find_if(std::begin(BUTTON_TEXTS), std::end(BUTTON_TEXTS),
                         [command](const ButtonText& button) { return button.command == command; });
}

// Height in pixels of a text box that shows `lines` lines: 3 lines with a spacing of 18 and
// margins of 10 give 64.
int linesHigh(const QFontMetrics& metrics, int lines, int margins) { return metrics.lineSpacing() * lines + margins; }

// The command Enter gives in a field: "追加" where the window adds rows,
// "保存終了" where that is the window's only button; none otherwise.
std::optional<EditorCommand> enterCommand(const EditorLayout& layout) {
    if (std::find(layout.buttons.begin(), layout.buttons.end(), EditorCommand::Add) != layout.buttons.end())
        return EditorCommand::Add;
    if (layout.buttons.empty()) return EditorCommand::SaveAndClose;
    return std::nullopt;
}

// A heading that starts with a line break stands a third of a line below the
// window's top instead of a whole line: the grid below needs the height.
void showLeadingBreakAsGap(QLabel& heading) {
    if (!heading.text().startsWith('\n')) return;
    // With a line spacing of 18, a heading of one line break and one line of text asks for about
    // 36 pixels and gets 36 - 18 + 6 = 24. Aligning to the bottom keeps the text in view and lets
    // the empty line take the loss.
    const int lineSpacing = heading.fontMetrics().lineSpacing();
    heading.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    heading.setFixedHeight(heading.sizeHint().height() - lineSpacing + lineSpacing / 3);
}

// With no grid and no command buttons, one field and "保存終了" are all that is left to place, which
// is what layOutBesideHeading() expects.
bool oneFieldOnly(const EditorLayout& layout) {
    return layout.gridColumns.empty() && layout.buttons.empty() && layout.fields.size() == 1;
}

}  // namespace

EditorDialog::EditorDialog(const EditorLayout& layout, QWidget* parent)
    : QDialog(parent), enterCommand_(enterCommand(layout)) {
    setObjectName("editorWindow");
    setWindowTitle(qText(layout.title));
    // Set before the parts are built, because buildFields() measures the widths of labels and
    // inputs with the dialog's font.
    setFont(uiFont());
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(layout.width, layout.height);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    column->setSpacing(SPACING);

    // The framed form has no grid: grid_ stays null, so showRows() does nothing and events carry
    // no selected rows.
    if (layout.headingFramesFields) {
        auto* frame = new QGroupBox(qText(layout.heading), this);
        frame->setObjectName("heading");
        frame->setFont(uiFont(HEADING_FONT_SIZE));
        QWidget* fields = buildFields(layout);
        // A child takes over its parent's font, so without a font of its own the field area would
        // show in the frame's heading font.
        fields->setFont(uiFont());
        auto* inside = new QVBoxLayout(frame);
        inside->setContentsMargins(MARGIN, SPACING, MARGIN, MARGIN);
        inside->addWidget(fields);
        column->addWidget(frame);
        column->addWidget(buildButtons(layout));
        column->addStretch();
    } else {
        auto* heading = new QLabel(qText(layout.heading), this);
        heading->setObjectName("heading");
        if (layout.headingBlue) heading->setStyleSheet(BLUE_CAPTION_STYLE);
        heading->setFont(uiFont(HEADING_FONT_SIZE));
        // Comes after setFont(), since the gap is worked out from the heading's font metrics.
        showLeadingBreakAsGap(*heading);
        if (oneFieldOnly(layout)) {
            layOutBesideHeading(*column, *heading, layout);
        } else {
            column->addWidget(heading);
            // Built before the fields, so that Tab goes from the grid above to the fields below.
            if (!layout.gridColumns.empty()) column->addWidget(buildGrid(layout), 1);
            column->addWidget(buildFields(layout));
            column->addWidget(buildButtons(layout));
            // A grid takes the spare height through its stretch of 1; without one, this stretch
            // takes it and keeps the parts together at the top.
            if (grid_ == nullptr) column->addStretch();
        }
    }
    if (grid_ != nullptr) fitRows(*grid_, layout.visibleRows);
    show();
}

// A window as low as its heading and one field: "保存終了" goes beside the
// heading, after the field for Tab, and the field has the focus.
void EditorDialog::layOutBesideHeading(QVBoxLayout& column, QLabel& heading, const EditorLayout& layout) {
    column.setContentsMargins(MARGIN, 0, MARGIN, 0);
    column.setSpacing(0);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(&heading);
    headingRow->addStretch();
    QPushButton* save = saveButton(this);
    headingRow->addWidget(save);
    column.addLayout(headingRow);
    column.addWidget(buildFields(layout));
    column.addStretch();
    // The button is created before the field, so the order of creation alone would send Tab to the
    // button first. back() needs at least one field, which oneFieldOnly() has made sure of.
    setTabOrder(fields_.back().input, save);
    fields_.back().input->setFocus();
}

QTableWidget* EditorDialog::buildGrid(const EditorLayout& layout) {
    // Starts with headings and no rows; showRows() fills it. Setting grid_ here also tells the
    // constructor and snapshot() that the window has a grid.
    grid_ = new QTableWidget(0, int(layout.gridColumns.size()), this);
    grid_->setObjectName("grid");
    QStringList headings;
    for (const std::string& heading : layout.gridColumns) headings << qText(heading);
    grid_->setHorizontalHeaderLabels(headings);
    setUpGrid(*grid_, layout.rowNumbers);
    // Each column as wide as its heading and its cells; the last takes the rest.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setStretchLastSection(true);
    return grid_;
}

// Installed on the field inputs by buildFields(). Returning true keeps the key from the input and
// the dialog, so Enter in a multi-line field gives the command instead of breaking the line.
// Shift+Enter, and Enter in a window without a main command, go on to the input as usual.
bool EditorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && enterCommand_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            give(*enterCommand_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Adds one entry to fields_ for each field of the layout, in order, and returns the area that
// holds them. It is meant to run once per window, as a second run would append the fields again
// and shift no index but double the event's texts.
QWidget* EditorDialog::buildFields(const EditorLayout& layout) {
    auto* area = new QWidget(this);
    area->setObjectName("fields");
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(SPACING);
    // Under a grid, three fields or more go two to a row, so that the grid keeps its height.
    const std::size_t perRow = !layout.gridColumns.empty() && layout.fields.size() > 2 ? 2 : 1;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const EditorField& fieldLayout = layout.fields[i];
        const QString index = QString::number(i);
        Field field;
        field.label = new QLabel(qText(fieldLayout.label), area);
        field.label->setObjectName("fieldLabel" + index);
        styleWidget(*field.label, FIELD_LABEL_STYLE);
        if (fieldLayout.labelColumns > 0) field.label->setFixedWidth(charactersWide(font(), fieldLayout.labelColumns));
        if (fieldLayout.lines > 1) {
            auto* input = new QPlainTextEdit(qText(fieldLayout.text), area);
            // Otherwise Tab would put a tab character into the text instead of moving to the next
            // input.
            input->setTabChangesFocus(true);
            // The document margin and the frame both occur at the top and at the bottom, hence the
            // factor 2: a margin of 4 and a frame of 1 give 10.
            const int margins = 2 * (int(input->document()->documentMargin()) + input->frameWidth());
            input->setFixedHeight(linesHigh(input->fontMetrics(), fieldLayout.lines, margins));
            // As tall as the input and aligned to the top, so that the label stands beside the
            // first line of text, not the middle.
            field.label->setFixedHeight(input->height());
            field.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            field.input = input;
        } else {
            auto* input = new QLineEdit(qText(fieldLayout.text), area);
            input->setAlignment(Qt::AlignCenter);
            field.input = input;
        }
        field.input->setObjectName("field" + index);
        field.input->installEventFilter(this);
        field.input->setFixedWidth(charactersWide(font(), fieldLayout.columns));
        // With two fields to a row, field 3 goes to row 1 and starts at cell 4: label in 4, input
        // in 5, unit in 6, with 7 left as the gap.
        const int row = int(i / perRow);
        const int first = int(i % perRow) * FIELD_CELLS;
        grid->addWidget(field.label, row, first);
        grid->addWidget(field.input, row, first + 1);
        if (!fieldLayout.unit.empty()) {
            auto* unit = new QLabel(qText(fieldLayout.unit), area);
            unit->setObjectName("unit" + index);
            grid->addWidget(unit, row, first + 2);
        }
        fields_.push_back(field);
    }
    // Only the last gap column stretches (3 with one field to a row, 7 with two), so spare width
    // gathers at the right and the fields stay together.
    grid->setColumnStretch(FIELD_CELLS * int(perRow) - 1, 1);
    return area;
}

QWidget* EditorDialog::buildButtons(const EditorLayout& layout) {
    auto* area = new QWidget(this);
    auto* rows = new QVBoxLayout(area);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    for (EditorCommand command : layout.buttons) {
        const ButtonText& text = buttonText(command);
        QPushButton* button = windowButton(QString::fromUtf8(text.text), text.name, area, BUTTON_CHARACTERS);
        // The command is copied into the lambda, because the loop variable is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, command] { give(command); });
        row->addWidget(button);
    }
    row->addStretch();
    rows->addLayout(row);
    // "保存終了" has its own row under the command buttons and is there even when the layout lists
    // none.
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(saveButton(area));
    saveRow->addStretch();
    rows->addLayout(saveRow);
    return area;
}

QPushButton* EditorDialog::saveButton(QWidget* parent) {
    QPushButton* save = windowButton(QStringLiteral("保存終了"), "saveButton", parent);
    styleWidget(*save, BLUE_BUTTON_STYLE);
    connect(save, &QPushButton::clicked, this, [this] { give(EditorCommand::SaveAndClose); });
    return save;
}

EditorEvent EditorDialog::waitForEvent() {
    // Once the window is closed no click could end a new loop, so the answer comes without
    // starting one. It still carries the field texts as they stand.
    if (wait_.closed()) return snapshot(EditorCommand::Closed);
    return wait_.wait();
}

void EditorDialog::give(EditorCommand command) {
    // The snapshot is taken only if the engine is waiting. Capturing by reference is enough, as
    // the lambda runs before this call returns.
    wait_.give([&] { return snapshot(command); });
}

EditorEvent EditorDialog::snapshot(EditorCommand command) const {
    EditorEvent event;
    event.command = command;
    for (const Field& field : fields_) {
        // Field keeps its input as a plain QWidget; what is not a QLineEdit is the QPlainTextEdit
        // made for several lines.
        if (auto* line = qobject_cast<QLineEdit*>(field.input)) {
            event.fieldTexts.push_back(line->text().toStdString());
        } else {
            event.fieldTexts.push_back(qobject_cast<QPlainTextEdit*>(field.input)->toPlainText().toStdString());
        }
    }
    if (grid_ != nullptr) {
        for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) {
            event.selectedRows.push_back(std::size_t(index.row()));
        }
        // The selection model's order need not be that of the table; sorting gives the engine
        // ascending rows, so 5 and 2 arrive as 2, 5.
        std::sort(event.selectedRows.begin(), event.selectedRows.end());
    }
    return event;
}

void EditorDialog::showRows(const std::vector<std::vector<std::string>>& rows) {
    if (grid_ == nullptr) return;
    // A selection belongs to positions, so without this the old one could stay on rows that now
    // show something else.
    grid_->clearSelection();
    grid_->setRowCount(int(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Cells beyond the grid's columns are left out. The table takes ownership of each new item
        // and deletes the one it replaces.
        for (std::size_t c = 0; c < rows[r].size() && int(c) < grid_->columnCount(); ++c) {
            grid_->setItem(int(r), int(c), new QTableWidgetItem(qText(rows[r][c])));
        }
    }
}

void EditorDialog::setFieldText(std::size_t field, const std::string& text) {
    // at() throws std::out_of_range for an index the layout has no field for; setFieldLabel() does
    // the same.
    QWidget* input = fields_.at(field).input;
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        line->setText(qText(text));
    } else {
        qobject_cast<QPlainTextEdit*>(input)->setPlainText(qText(text));
    }
}

// The width is only ever raised here: a label widened from 80 to 95 pixels for a long text stays
// at 95 when a shorter one follows.
void EditorDialog::setFieldLabel(std::size_t field, const std::string& label) {
    QLabel& shown = *fields_.at(field).label;
    shown.setText(qText(label));
    // A label of a given width grows where its new text would be cut.
    if (shown.sizeHint().width() > shown.width()) shown.setFixedWidth(shown.sizeHint().width());
}

// Hiding does not go through closeEvent(), so the engine's own closing gives no Closed event; the
// mark makes any later wait return at once.
void EditorDialog::closeWindow() {
    wait_.markClosed();
    hide();
}

void EditorDialog::closeEvent(QCloseEvent* event) {
    // If the engine is busy, give() drops the Closed command, and this mark is what lets the next
    // waitForEvent() report it.
    wait_.markClosed();
    give(EditorCommand::Closed);
    event->accept();
}

}  // namespace torineo
