#include "gui/editor_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/theme.h"
#include "gui/window_parts.h"

namespace torineo {

namespace {

constexpr int SPACING = 6;
constexpr int BUTTON_CHARACTERS = 8;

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

const ButtonText& buttonText(EditorCommand command) {
    return *std::find_if(std::begin(BUTTON_TEXTS), std::end(BUTTON_TEXTS),
                         [command](const ButtonText& button) { return button.command == command; });
}

int linesHigh(const QFontMetrics& metrics, int lines, int margins) { return metrics.lineSpacing() * lines + margins; }

}  // namespace

EditorDialog::EditorDialog(const EditorLayout& layout, QWidget* parent) : QDialog(parent) {
    setObjectName("editorWindow");
    setWindowTitle(qText(layout.title));
    setFont(uiFont());
    setWindowModality(Qt::ApplicationModal);
    resize(layout.width, layout.height);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(SPACING);

    QWidget* fields = buildFields(layout);
    if (layout.headingFramesFields) {
        auto* frame = new QGroupBox(qText(layout.heading), this);
        frame->setObjectName("heading");
        frame->setFont(uiFont(HEADING_FONT_SIZE));
        fields->setFont(uiFont());
        auto* inside = new QVBoxLayout(frame);
        inside->addWidget(fields);
        column->addWidget(frame);
    } else {
        auto* heading = new QLabel(qText(layout.heading), this);
        heading->setObjectName("heading");
        if (layout.headingBlue) heading->setStyleSheet(BLUE_CAPTION_STYLE);
        heading->setFont(uiFont(HEADING_FONT_SIZE));
        column->addWidget(heading);
        if (!layout.gridColumns.empty()) {
            grid_ = new QTableWidget(0, int(layout.gridColumns.size()), this);
            grid_->setObjectName("grid");
            QStringList headings;
            for (const std::string& heading : layout.gridColumns) headings << qText(heading);
            grid_->setHorizontalHeaderLabels(headings);
            setUpGrid(*grid_, layout.visibleRows, layout.rowNumbers);
            grid_->horizontalHeader()->setStretchLastSection(true);
            column->addWidget(grid_);
        }
        column->addWidget(fields);
    }
    column->addWidget(buildButtons(layout));
    column->addStretch();
    show();
}

QWidget* EditorDialog::buildFields(const EditorLayout& layout) {
    auto* area = new QWidget(this);
    area->setObjectName("fields");
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(SPACING);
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
            input->setTabChangesFocus(true);
            const int margins = 2 * (int(input->document()->documentMargin()) + input->frameWidth());
            input->setFixedHeight(linesHigh(input->fontMetrics(), fieldLayout.lines, margins));
            field.label->setFixedHeight(input->height());
            field.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            field.input = input;
        } else {
            auto* input = new QLineEdit(qText(fieldLayout.text), area);
            input->setAlignment(Qt::AlignCenter);
            field.input = input;
        }
        field.input->setObjectName("field" + index);
        field.input->setFixedWidth(charactersWide(font(), fieldLayout.columns));
        const int row = int(i);
        grid->addWidget(field.label, row, 0);
        grid->addWidget(field.input, row, 1);
        if (!fieldLayout.unit.empty()) {
            auto* unit = new QLabel(qText(fieldLayout.unit), area);
            unit->setObjectName("unit" + index);
            grid->addWidget(unit, row, 2);
        }
        fields_.push_back(field);
    }
    grid->setColumnStretch(3, 1);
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
        connect(button, &QPushButton::clicked, this, [this, command] { give(command); });
        row->addWidget(button);
    }
    row->addStretch();
    rows->addLayout(row);
    QPushButton* save = windowButton(QStringLiteral("保存終了"), "saveButton", area);
    styleWidget(*save, SAVE_BUTTON_STYLE);
    connect(save, &QPushButton::clicked, this, [this] { give(EditorCommand::SaveAndClose); });
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(save);
    saveRow->addStretch();
    rows->addLayout(saveRow);
    return area;
}

EditorEvent EditorDialog::waitForEvent() {
    if (wait_.closed()) return snapshot(EditorCommand::Closed);
    return wait_.wait();
}

void EditorDialog::give(EditorCommand command) {
    wait_.give([&] { return snapshot(command); });
}

EditorEvent EditorDialog::snapshot(EditorCommand command) const {
    EditorEvent event;
    event.command = command;
    for (const Field& field : fields_) {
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
        std::sort(event.selectedRows.begin(), event.selectedRows.end());
    }
    return event;
}

void EditorDialog::showRows(const std::vector<std::vector<std::string>>& rows) {
    if (grid_ == nullptr) return;
    grid_->clearSelection();
    grid_->setRowCount(int(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size() && int(c) < grid_->columnCount(); ++c) {
            grid_->setItem(int(r), int(c), new QTableWidgetItem(qText(rows[r][c])));
        }
    }
}

void EditorDialog::setFieldText(std::size_t field, const std::string& text) {
    QWidget* input = fields_.at(field).input;
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        line->setText(qText(text));
    } else {
        qobject_cast<QPlainTextEdit*>(input)->setPlainText(qText(text));
    }
}

void EditorDialog::setFieldLabel(std::size_t field, const std::string& label) {
    fields_.at(field).label->setText(qText(label));
}

void EditorDialog::closeWindow() {
    wait_.markClosed();
    hide();
}

void EditorDialog::closeEvent(QCloseEvent* event) {
    wait_.markClosed();
    give(EditorCommand::Closed);
    event->accept();
}

}  // namespace torineo
