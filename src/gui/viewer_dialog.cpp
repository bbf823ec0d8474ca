/*
 * Shows the rows of a ViewerRows in a table and hands the user's command to a caller blocked in
 * waitForEvent(). ViewerModel answers the table cell by cell through a one-row cache. ViewerDialog
 * builds the window; its buttons and its close box go through give() to the CommandWait on which
 * waitForEvent() waits. Once that is marked closed, further calls return Closed without waiting.
 */
#include "gui/viewer_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "gui/theme.h"
#include "gui/window_parts.h"

namespace torineo {

namespace {
constexpr int BUTTON_CHARACTERS = 8;
}  // namespace

ViewerModel::ViewerModel(std::vector<std::string> headings, std::unique_ptr<const ViewerRows> rows, QObject* parent,
                         Qt::Alignment cellAlignment)
    : QAbstractTableModel(parent), headings_(std::move(headings)), cellAlignment_(cellAlignment) {
    take(std::move(rows));
}

// The counts may change only between the two reset calls, which make attached views drop their
// indexes and ask again. The constructor calls take() directly, as no view is attached yet.
void ViewerModel::setRows(std::unique_ptr<const ViewerRows> rows) {
    beginResetModel();
    take(std::move(rows));
    endResetModel();
}

void ViewerModel::take(std::unique_ptr<const ViewerRows> rows) {
    rows_ = std::move(rows);
    // No valid index has row -1, so the next request fetches afresh; otherwise row 0 of the new
    // rows could be answered with old fields.
    cachedRow_ = -1;
    cachedFields_.clear();
    // The view counts rows in int; a file of more lines shows the first ones.
    rowCount_ = int(std::min<std::size_t>(rows_->rowCount(), std::numeric_limits<int>::max()));
    // The wider of headings and data decides: 3 headings over rows of 5 columns give 5 columns,
    // the last two with blank headings.
    columns_ =
        int(std::min<std::size_t>(std::max(headings_.size(), rows_->columnCount()), std::numeric_limits<int>::max()));
}

// Cells have no children, so a valid parent gives 0.
int ViewerModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rowCount_; }

int ViewerModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ViewerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(cellAlignment_);
    if (role != Qt::DisplayRole) return {};
    const std::vector<std::string>& fields = fieldsOf(index.row());
    const auto column = std::size_t(index.column());
    // A row shorter than the table is filled up with empty cells.
    return column < fields.size() ? qText(fields[column]) : QString();
}

// The reference points into the cache, so a call for another row changes what it refers to.
const std::vector<std::string>& ViewerModel::fieldsOf(int row) const {
    if (row != cachedRow_) {
        cachedFields_ = rows_->row(std::size_t(row));
        cachedRow_ = row;
    }
    return cachedFields_;
}

QVariant ViewerModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section + 1;
    return std::size_t(section) < headings_.size() ? qText(headings_[std::size_t(section)]) : QString();
}

ViewerDialog::ViewerDialog(const ViewerLayout& layout, std::unique_ptr<const ViewerRows> rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName("viewerWindow");
    setWindowTitle(QStringLiteral("表示"));
    setFont(uiFont());
    setWindowModality(Qt::ApplicationModal);
    resize(layout.width, layout.height);

    auto* caption = new QLabel(qText(layout.caption), this);
    caption->setObjectName("caption");
    styleWidget(*caption, BLUE_CAPTION_STYLE);

    auto* table = new QTableView(this);
    table->setObjectName("table");
    table->setModel(new ViewerModel(layout.headings, std::move(rows), table));
    setUpGrid(*table, layout.rowNumbers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColumnWidths(*table, layout.columnCharacters);

    QPushButton* quit = windowButton(QStringLiteral("終了"), "quitButton", this, BUTTON_CHARACTERS);
    QPushButton* remove = windowButton(QStringLiteral("削除"), "deleteButton", this, BUTTON_CHARACTERS);
    connect(quit, &QPushButton::clicked, this, [this] { give(ViewerCommand::Quit); });
    connect(remove, &QPushButton::clicked, this, [this] { give(ViewerCommand::Delete); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(quit);
    buttons->addWidget(remove);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addWidget(caption);
    column->addWidget(table, 1);
    column->addLayout(buttons);
    // Comes after the layouts are filled, because fitRows() activates them to learn the table's
    // height, then divides it: 400 pixels left for 20 rows make rows of 20.
    fitRows(*table, layout.visibleRows);
    show();
}

ViewerCommand ViewerDialog::waitForEvent() {
    if (wait_.closed()) return ViewerCommand::Closed;
    return wait_.wait();
}

void ViewerDialog::give(ViewerCommand command) {
    wait_.give([&] { return command; });
}

// Closing from the program's side: no command is given, and the window is hidden, not destroyed.
void ViewerDialog::closeWindow() {
    wait_.markClosed();
    hide();
}

// Escape arrives here too, since reject() calls close(). The base handler is not called, as it
// would lead back to close() through reject().
void ViewerDialog::closeEvent(QCloseEvent* event) {
    wait_.markClosed();
    give(ViewerCommand::Closed);
    event->accept();
}

}  // namespace torineo
