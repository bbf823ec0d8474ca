/*
 * Builds a dialog with a menu of tool names and one button, and turns the user's choice into a
 * StartWindowResult. The constructor does the layout; run() then blocks in exec() and reads the
 * menu once the dialog has ended. Only the button leads to accept(), so the close box and Escape
 * both count as no choice.
 */
#include "gui/start_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/theme.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 462;
constexpr int LABEL_CHARACTERS = 10;
constexpr int MENU_CHARACTERS = 26;
constexpr int BUTTON_CHARACTERS = 12;
constexpr int BUTTON_BORDER = 4;

}  // namespace

StartWindow::StartWindow(const std::string& title, const std::vector<std::string>& toolNames, QWidget* parent)
    : QDialog(parent), toolMenu_(new QComboBox(this)) {
    setWindowTitle(QString::fromStdString(title));
    // Set before the widths below, because charactersWide() measures with font().
    setFont(uiFont());
    setFixedWidth(WINDOW_WIDTH);

    auto* label = new QLabel(QStringLiteral("ツール"), this);
    label->setObjectName("toolLabel");
    label->setFixedWidth(charactersWide(font(), LABEL_CHARACTERS));

    toolMenu_->setObjectName("toolMenu");
    toolMenu_->setFixedWidth(charactersWide(font(), MENU_CHARACTERS));
    for (const std::string& name : toolNames) toolMenu_->addItem(QString::fromStdString(name));
    toolMenu_->setCurrentIndex(0);

    auto* executeButton = new QPushButton(QStringLiteral("実行"), this);
    executeButton->setObjectName("executeButton");
    executeButton->setFixedWidth(charactersWide(font(), BUTTON_CHARACTERS));
    setBorderWidth(*executeButton, BUTTON_BORDER);
    executeButton->setDefault(true);
    connect(executeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(toolMenu_, 0, 1, Qt::AlignLeft);
    layout->addWidget(executeButton, 1, 0, 1, 2, Qt::AlignCenter);
}

// A default StartWindowResult stands for a dialog that was not accepted. With an empty tool list
// currentIndex() is -1, so pressing the button gives kind 0.
StartWindowResult StartWindow::run() {
    if (exec() != QDialog::Accepted) return {};
    // The tool kind is the entry's position counted from 1.
    return {true, toolMenu_->currentIndex() + 1};
}

}  // namespace torineo
