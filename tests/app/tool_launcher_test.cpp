#include "app/tool_launcher.h"

#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/state.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

class ToolLauncher : public ::testing::Test {
protected:
    ToolLauncher() { work.makeSettingsFolder(); }
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

TEST_F(ToolLauncher, LoadsOptionsAndTablesBeforeTheTool) {
    test::writeFileBytes(std::filesystem::u8path("defFolder/ブラックリスト2.txt"), "seller\r\n");
    EXPECT_FALSE(runChosenTool(SEARCH_TOOL_KIND).failed);
    EXPECT_EQ(stcBlackList2, ListTable{"seller"});
    EXPECT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(ToolLauncher, FailedLoadEndsWithoutRunningTheTool) {
    test::writeFileBytes(std::filesystem::u8path("defFolder/共通定義.txt"), "<ヤフオク開始ページ数>\r\n\t0\r\n");
    EXPECT_TRUE(runChosenTool(INVENT_TOOL_KIND).failed);
    EXPECT_TRUE(scripted.ui.shown.empty());
    EXPECT_FALSE(test::loggedMessages().empty());
}

}  // namespace
}  // namespace torineo
