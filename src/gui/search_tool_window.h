#pragma once
// The search tool's main window: the search conditions, the term table, the
// edit box and the commands.

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/command_wait.h"
#include "windows/search_main_window.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QTableWidget;

namespace torineo {

class SearchToolWindow : public QDialog {
    Q_OBJECT

public:
    explicit SearchToolWindow(const SearchMainWindowState& state, QWidget* parent = nullptr);

    // Runs the window's own loop until a command is given or the close box
    // is used; after the close box every call gives Closed at once.
    SearchMainWindowEvent waitForEvent();
    void showTerms(const std::vector<std::string>& terms);
    void clearEditBox();
    // Hides the window; unlike the close box this is no event.
    void closeWindow();
    // True while the window's loop runs and no command has been given yet.
    bool waitingForCommand() const { return wait_.waiting(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape would end the whole tool; only the close box and "終了" do.
    void reject() override {}

private:
    void give(SearchMainCommand command);
    SearchMainWindowEvent snapshot(SearchMainCommand command) const;

    // The menus "編集" and "表示".
    void addMenuEntries(QMenuBar& menuBar);
    QWidget* buildConditionArea(const SearchMainWindowState& state);
    QWidget* buildTermArea();
    QLineEdit* addInputRow(QGridLayout& grid, const QString& caption, const QString& unit, const QString& name,
                           const std::string& value);
    QComboBox* addMenuRow(QGridLayout& grid, const QString& caption, const QString& name,
                          const std::vector<std::string>& entries, const std::string& chosen);

    std::vector<std::pair<QLineEdit*, std::string SearchConditionFields::*>> inputs_;
    std::array<QLineEdit*, DAYS_TO_SHIP_FIELDS> daysToShip_{};
    QComboBox* extractOrder_ = nullptr;
    QComboBox* bidFilter_ = nullptr;
    QComboBox* promptFilter_ = nullptr;
    std::array<QCheckBox*, CONDITION_FLAG_COUNT> conditions_{};
    QTableWidget* terms_ = nullptr;
    QPlainTextEdit* editBox_ = nullptr;

    CommandWait<SearchMainWindowEvent> wait_;
};

// The engine's handle on the window.
class QtSearchMainWindow final : public SearchMainWindow {
public:
    explicit QtSearchMainWindow(const SearchMainWindowState& state);

    SearchMainWindowEvent waitForEvent() override { return window_->waitForEvent(); }
    void showTerms(const std::vector<std::string>& terms) override { window_->showTerms(terms); }
    void clearEditBox() override { window_->clearEditBox(); }
    void close() override { window_->closeWindow(); }

    SearchToolWindow& window() const { return *window_; }

private:
    std::unique_ptr<SearchToolWindow> window_;
};

}  // namespace torineo
