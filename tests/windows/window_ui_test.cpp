/*
 * Checks that windowUi() returns the installed Ui when it can open windows and throws
 * std::logic_error otherwise. The installed Ui is state shared between the tests, so each must
 * leave none behind.
 */
#include "windows/window_ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/scripted_ui.h"

namespace torineo {
namespace {

// A Ui with the small dialogs only, as a layer below the windows may install.
class DialogsOnlyUi : public Ui {
public:
    void showMessage(const std::string&, const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    void showQuickMessage(const std::string&, const std::string&, int) override {}
    std::unique_ptr<ProgressWindow> openProgressWindow(const std::string&, const std::string&, int) override {
        return nullptr;
    }
    std::unique_ptr<BusyWindow> openBusyWindow(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
    std::optional<std::string> chooseOpenFile(const std::string&, const std::string&,
                                              const std::vector<FileTypeFilter>&) override {
        return std::nullopt;
    }
    void processEvents() override {}
};

TEST(WindowUi, IsTheInstalledUiWhenItOpensWindows) {
    test::ScopedScriptedUi scripted;
    // Comparing addresses proves it is the installed object itself, not a copy or wrapper.
    EXPECT_EQ(&windowUi(), &scripted.ui);
    // No answer is scripted for this window, so it comes back as not executed, yet the call is
    // still recorded once.
    EXPECT_FALSE(windowUi().runStartWindow("start", {"a", "b"}).executed);
    EXPECT_EQ(scripted.ui.shownOf("start").size(), 1u);
}

TEST(WindowUi, RefusesAUiWithoutWindowsAndNoUiAtAll) {
    // Has to run before setUi, as it covers the case with nothing installed.
    EXPECT_THROW(windowUi(), std::logic_error);
    DialogsOnlyUi dialogs;
    setUi(&dialogs);
    EXPECT_THROW(windowUi(), std::logic_error);
    // The pointer refers to a local, so it is cleared before that goes out of scope. EXPECT_THROW
    // does not end the test on failure, so this line is still reached.
    setUi(nullptr);
}

}  // namespace
}  // namespace torineo
