// The image files of the matching loop: downloads from the simulated sites
// with their retries, the picture folder, and reading images back.

#include "marketplace/image_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/session.h"
#include "sites/auction_site.h"
#include "sites/marketplace_site.h"
#include "sites/png_image.h"
#include "support/local_server.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::readFileBytes;
using test::writeFileBytes;

// Both paths are relative, so they name files under the current directory at the moment of use;
// the tests expect downloadPicFile, removePicFile and imread to work on these same two files.
const fs::path YAHOO_FILE = fs::path("picFolder") / "Yahoo.jpg";
const fs::path AMAZON_FILE = fs::path("picFolder") / "Amazon.jpg";

std::string itemPhoto() { return test::makeJpeg(64, 48, test::drawn(test::productScene(1), 64, 48)); }

// Shares one set of options between the tests: up to three tries per download or read, with no
// waiting between them, so the failing cases stay quick. A test that needs another count or a real
// wait changes session.stcOption before its call. The work directory is declared first, so it is
// made before the other members and removed after them.
class ImageFiles : public ::testing::Test {
protected:
    ImageFiles() {
        session.stcOption.networkErrRetryCount = 3;
        session.stcOption.networkErrRetryTime = 0;
    }
    test::TempWorkDir work_;
    Session session;
    test::ScopedScriptedUi ui_;
};

TEST_F(ImageFiles, DownloadWritesTheWholeBodyOverAnEarlierFile) {
    test::AuctionSite site;
    const std::string photo = itemPhoto();
    site.addFile("/image/item1.jpg", photo, "image/jpeg");
    fs::create_directories("picFolder");
    // The earlier file is twice as long as the photo, so writing over it without cutting it short
    // would leave trailing x bytes and the comparison below would fail.
    writeFileBytes(YAHOO_FILE, std::string(photo.size() * 2, 'x'));

    EXPECT_FALSE(downloadPicFile(site.siteUrl() + "/image/item1.jpg", YAHOO_PIC_NAME, session.stcOption).failed);

    EXPECT_EQ(readFileBytes(YAHOO_FILE), photo);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(ImageFiles, AbsentOrEmptyAddressFailsAtOnceWithoutLog) {
    EXPECT_TRUE(downloadPicFile(std::nullopt, YAHOO_PIC_NAME, session.stcOption).failed);
    EXPECT_TRUE(downloadPicFile("", YAHOO_PIC_NAME, session.stcOption).failed);
    // The address is checked before the folder is made, so a call with nothing to download leaves
    // the work directory as it was.
    EXPECT_FALSE(fs::exists("picFolder"));
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(ImageFiles, EachDownloadGetsNetworkErrRetryCountTries) {
    test::MarketplaceSite site;
    site.setImage("/images/I/flaky.png", test::makePng(4, 4, test::drawn(test::productScene(2), 4, 4)));
    struct Case {
        int failures;  // answers with 503 before the image is served
        long long retryCount;
        bool failed;
        int requests;
    };
    // Read {2, 3, false, 3} as two answers of 503, then the image on the third and last try. With
    // {3, 3, true, 3} the tries run out one answer too early. A retry count of 0 still makes one
    // request, just as a count of 1 does.
    const std::vector<Case> cases = {
        {0, 3, false, 1}, {2, 3, false, 3}, {3, 3, true, 3}, {1, 1, true, 1}, {1, 0, true, 1},
    };
    for (const Case& c : cases) {
        site.failImage("/images/I/flaky.png", c.failures);
        // The site counts requests over the whole test, so each case compares the difference and
        // not the total.
        const int before = site.imageDownloads("/images/I/flaky.png");
        session.stcOption.networkErrRetryCount = c.retryCount;
        // Removes the image of the case before, which would otherwise make a failed download look
        // like a written one. On the first pass there is nothing to remove, and fs::remove then
        // returns false without throwing.
        fs::remove(AMAZON_FILE);

        const DownloadResult result =
            downloadPicFile(site.address() + "/images/I/flaky.png", AMAZON_PIC_NAME, session.stcOption);

        EXPECT_EQ(result.failed, c.failed) << c.failures << " failures, " << c.retryCount << " tries";
        EXPECT_EQ(site.imageDownloads("/images/I/flaky.png") - before, c.requests) << c.failures << " failures";
        // Existence is tested first so that an absent file is not read. A failed case passes with
        // no file or with one that does not decode; what must not be there is a usable image.
        EXPECT_EQ(fs::exists(AMAZON_FILE) && ColourImage::decode(readFileBytes(AMAZON_FILE)).has_value(), !c.failed);
    }
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(ImageFiles, MissingImageAndUnreachableHostFailWithoutLog) {
    test::MarketplaceSite site;
    // The server is started just to get a real address and is gone when the lambda returns, so
    // nothing answers there any more.
    const std::string unreachable = [] {
        test::LocalServer closed;
        closed.start();
        return closed.baseUrl();
    }();
    for (const std::string& url : {site.address() + "/images/I/none.jpg", unreachable + "/images/I/1.jpg"}) {
        EXPECT_TRUE(downloadPicFile(url, AMAZON_PIC_NAME, session.stcOption).failed) << url;
    }
    // A missing image is asked for as often as the retry count allows, here the fixture's three,
    // the same as after a 503.
    EXPECT_EQ(site.imageDownloads("/images/I/none.jpg"), 3);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(ImageFiles, FolderThatCannotBeMadeIsLoggedWithTheAddress) {
    // A plain file already has the folder's name, so creating the folder fails before any request
    // could matter.
    writeFileBytes("picFolder", "a file where the folder belongs");
    const std::string url = "http://127.0.0.1:9/image/item1.jpg";

    EXPECT_TRUE(downloadPicFile(url, YAHOO_PIC_NAME, session.stcOption).failed);

    // One message is expected for the whole call although three tries are allowed, and it carries
    // the address at its end.
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー:" + url});
}

TEST_F(ImageFiles, RemovePicFileMakesTheFolderAndRemovesAnEarlierFile) {
    // The first call starts without a folder and must create it; the second finds the folder and a
    // file. Both have to return the same absolute path.
    const fs::path made = removePicFile(AMAZON_PIC_NAME, session.stcOption);
    EXPECT_EQ(made, fs::current_path() / AMAZON_FILE);
    EXPECT_TRUE(fs::is_directory("picFolder"));

    writeFileBytes(AMAZON_FILE, "earlier image");
    EXPECT_EQ(removePicFile(AMAZON_PIC_NAME, session.stcOption), made);
    EXPECT_FALSE(fs::exists(AMAZON_FILE));
}

TEST_F(ImageFiles, RemovePicFileGivesThePathEvenWhenTheOldEntryStays) {
    // A directory with something inside cannot be removed by a plain remove, which makes the
    // removal fail without needing special permissions.
    fs::create_directories(AMAZON_FILE / "inside");
    EXPECT_EQ(removePicFile(AMAZON_PIC_NAME, session.stcOption), fs::current_path() / AMAZON_FILE);
    EXPECT_TRUE(fs::is_directory(AMAZON_FILE));
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(ImageFiles, ImreadDecodesByContentWhateverTheName) {
    fs::create_directories("picFolder");
    // PNG bytes under a .jpg name: choosing the decoder by extension would fail here.
    writeFileBytes(YAHOO_FILE, test::makePng(30, 20, test::drawn(test::productScene(3), 30, 20)));
    const std::optional<ColourImage> image = imread(YAHOO_PIC_NAME, session.stcOption);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ImageSize{30, 20}));
}

TEST_F(ImageFiles, ImreadOfBytesThatAreNoImageGivesNothingAtOnce) {
    fs::create_directories("picFolder");
    writeFileBytes(AMAZON_FILE, "<html><body>503 Service Unavailable</body></html>");
    EXPECT_FALSE(imread(AMAZON_PIC_NAME, session.stcOption));
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(ImageFiles, ImreadOfAMissingOrEmptyFileIsLoggedOnceAfterTheLastTry) {
    fs::create_directories("picFolder");
    // One file is empty and the other does not exist. Each call goes through its three tries and
    // logs once, hence two messages and not six.
    writeFileBytes(YAHOO_FILE, "");
    EXPECT_FALSE(imread(YAHOO_PIC_NAME, session.stcOption));
    EXPECT_FALSE(imread(AMAZON_PIC_NAME, session.stcOption));
    EXPECT_EQ(test::loggedMessages(),
              (std::vector<std::string>{"画像ファイル読み込みエラー", "画像ファイル読み込みエラー"}));
}

// Lets the windows repaint during a wait; the file arrives meanwhile.
class FileArrivingUi : public test::ScriptedUi {
public:
    void processEvents() override {
        // The file is written just once, and not before the first wait, so the first try is sure
        // to find nothing.
        if (!fs::exists(AMAZON_FILE)) writeFileBytes(AMAZON_FILE, itemPhoto());
    }
};

TEST_F(ImageFiles, ImreadWaitsAndTriesAgainWhileTheFileIsMissing) {
    FileArrivingUi arriving;
    // From here the waiting inside imread calls processEvents of this object instead of the
    // fixture's scripted one.
    setUi(&arriving);
    fs::create_directories("picFolder");
    // Two tries are the least that can succeed: the first finds no file, the wait lets it arrive,
    // the second reads it. The retry time must be above 0, since the file is created during the
    // wait.
    session.stcOption.networkErrRetryCount = 2;
    session.stcOption.networkErrRetryTime = 1;

    const std::optional<ColourImage> image = imread(AMAZON_PIC_NAME, session.stcOption);
    // The fixture's object goes back before the assertion, because ASSERT_TRUE leaves the test
    // when it fails and the pointer to the local object would then outlive it.
    setUi(&ui_.ui);

    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ImageSize{64, 48}));
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace torineo
