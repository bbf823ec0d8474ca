// The whole start-up sequence with the real Qt windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "app/startup.h"
#include "core/site_addresses.h"
#include "sites/driver_site.h"
#include "support/qt_test_app.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::ModalAnswer;

class StartupSequence : public ::testing::Test {
protected:
    test::TempWorkDir work;
    test::ScopedQtUi qtUi;
};

TEST_F(StartupSequence, ClosingTheStartWindowShowsNoPopupAndWritesTheDefinitionFile) {
    work.makeSettingsFolder();
    QString title;
    // Anything modal after the start window would be a popup.
    std::unique_ptr<ModalAnswer> popup;
    // The callback fills locals by reference, so they are declared before it and are read only
    // after runStartup() has returned.
    ModalAnswer closeStart([&](QDialog& window) {
        title = window.windowTitle();
        // Created inside the callback so that it starts waiting only when the start window has
        // been reached. The pointer lives outside the lambda because the watcher must outlast the
        // callback and see what follows the close.
        popup = std::make_unique<ModalAnswer>([](QDialog& box) { box.close(); });
        window.close();
    });

    EXPECT_EQ(runStartup(), 0);

    EXPECT_EQ(title, "トリネオ検索ツールV1.9.1/videzazI1.5.1");
    // A null pointer would mean the start window was never answered, and then "no popup" would
    // prove nothing.
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->answered());
    EXPECT_EQ(test::readFileBytes("defFolder/define.ini"),
              test::readFileBytes(test::fixturePath("define/default.ini")));
}

TEST_F(StartupSequence, DefaultSettingsOpenTheSearchToolWithoutAnyLogEntry) {
    std::filesystem::copy(std::filesystem::path(TORINEO_FIXTURES) / "../../defaults/defFolder", "defFolder");
    test::DriverSite driverSite;
    // The local site reports the same driver version as the system has, so start-up finds the two
    // in agreement.
    driverSite.setStable(test::systemDriverVersion());
    // The address file has to be in place before loadSiteAddresses() reads the addresses; it
    // points driver_index at the local site.
    test::writeFileBytes("defFolder/sites.ini", "driver_index = " + driverSite.address() + "\n");
    loadSiteAddresses();
    std::unique_ptr<ModalAnswer> afterExecute;
    QString nextTitle;
    ModalAnswer execute([&](QDialog& window) {
        // Set up before the click, so that it is already waiting when the tool's window follows
        // the start window.
        afterExecute = std::make_unique<ModalAnswer>([&](QDialog& next) {
            nextTitle = next.windowTitle();
            next.close();
        });
        QTest::mouseClick(window.findChild<QPushButton*>("executeButton"), Qt::LeftButton);
    });

    runStartup();

    ASSERT_TRUE(afterExecute && afterExecute->answered());
    EXPECT_EQ(nextTitle, "トリネオ検索ツールV1.9.1");
    EXPECT_FALSE(std::filesystem::exists("logFolder/errFile.csv"));
}

}  // namespace
}  // namespace torineo
