// Servers that misbehave on purpose: every fetch ends within its bounds with
// a failure of its kind, and the client serves the next request as before.

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <thread>

#include "auction/page_fetch.h"
#include "core/http.h"
#include "core/progress_bar.h"
#include "support/local_server.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using namespace std::chrono_literals;

// Size of one piece of body, 65536 bytes; the gzip input below is sixteen times that, 1 MiB per
// call.
constexpr std::size_t CHUNK = 64 * 1024;

// A gzip stream of zeros that never ends: a few kilobytes on the wire for every
// hundred megabytes unpacked.
class EndlessGzip {
public:
    // 15 is the largest deflate window, and adding 16 makes zlib write a gzip header instead of
    // its own. zlib reads the allocator fields of the stream here, which is why stream_ is zeroed
    // where it is declared.
    EndlessGzip() { deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY); }
    ~EndlessGzip() { deflateEnd(&stream_); }
    // Packs another 1 MiB of zeros and returns the compressed bytes. Deflate shrinks such input
    // about a thousandfold, so the result is near 1 KB and the 64 KiB buffer takes it all in one
    // call. The stream is never finished, so a reader never meets its end.
    std::string next() {
        static const std::string zeros(CHUNK * 16, '\0');
        std::string out(CHUNK, '\0');
        // next_in may be declared without const, but deflate only reads from it, so the shared
        // block of zeros stays unchanged.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream_.avail_in = static_cast<uInt>(zeros.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = static_cast<uInt>(out.size());
        // The sync flush pushes out everything packed so far; without it zlib could hold the bytes
        // back and return an empty piece.
        deflate(&stream_, Z_SYNC_FLUSH);
        // avail_out is now the unused rest of the buffer, so this keeps just the bytes written.
        out.resize(out.size() - stream_.avail_out);
        return out;
    }

private:
    z_stream stream_{};
};

// A local server with one well-behaved page and several routes that never finish or redirect to
// other schemes. The endless routes produce data until stop is set or the client hangs up.
class HostileServers : public ::testing::Test {
protected:
    void SetUp() override {
        auto& routes = server.routes();
        routes.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>fine</body></html>", "text/html; charset=utf-8");
        });
        routes.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this](std::size_t, httplib::DataSink& sink) {
                                                      static const std::string block(CHUNK, 'x');
                                                      // Returning false from the provider ends the answer.
                                                      if (stop) return false;
                                                      return sink.write(block.data(), block.size());
                                                  });
        });
        routes.Get("/bomb", [this](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            // Held by a shared_ptr because the provider runs after this handler has returned and
            // has to be copyable, which a compressor with its own zlib state should not be. Each
            // request gets a fresh stream.
            auto gzip = std::make_shared<EndlessGzip>();
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this, gzip](std::size_t, httplib::DataSink& sink) {
                                                      if (stop) return false;
                                                      const std::string bytes = gzip->next();
                                                      return sink.write(bytes.data(), bytes.size());
                                                  });
        });
        routes.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                // Two bytes every 200 ms: data keeps arriving, so a check for silence alone would
                // not end the transfer, only a limit on the whole time or a cancel.
                std::this_thread::sleep_for(200ms);
                return !stop && sink.write("ab", 2);
            });
        });
        routes.Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/etc/hostname");
        });
        routes.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        server.start();
    }
    // Runs before the members are destroyed, so the endless providers can end before the server is
    // taken down.
    void TearDown() override { stop = true; }

    std::string url(const std::string& path) const { return server.baseUrl() + path; }

    // The failure's text, or "" when the request did not fail.
    std::string failureOf(const HttpRequest& request) {
        // Only HttpError is turned into text; an exception of an unrelated type leaves this method
        // and fails the test.
        try {
            client.perform(request);
        } catch (const HttpError& error) {
            return error.what();
        }
        return "";
    }

    // Uses the same client as the failed request, so anything that failure left behind in it would
    // show here.
    void expectNextFetchWorks() {
        const HttpResponse page = client.perform(pageRequest(url("/page")));
        EXPECT_EQ(page.status, 200);
        EXPECT_EQ(page.body, "<html><body>fine</body></html>");
    }

    // Atomic because the test sets it while server threads read it, and declared before the server
    // so that it outlives the handlers.
    std::atomic<bool> stop{false};
    test::LocalServer server;
    HttpClient client;
};

TEST_F(HostileServers, OversizedAnswersEndAtTheCap) {
    struct Case {
        const char* path;
        HttpRequest request;
    };
    HttpRequest small;
    small.url = url("/endless");
    // The cap is crossed by the second block: 65536 bytes still fit, 131072 do not.
    small.maxBodyBytes = 100'000;
    const std::vector<Case> cases = {
        {"/bomb (decompressed size counts)", imageRequest(url("/bomb"))},
        {"/endless (caller's cap)", small},
    };
    for (const Case& each : cases) {
        const std::string failure = failureOf(each.request);
        // The limit is read from the request itself, so the image case follows whatever cap
        // imageRequest sets.
        EXPECT_NE(failure.find("larger than " + std::to_string(each.request.maxBodyBytes) + " bytes"),
                  std::string::npos)
            << each.path << ": " << failure;
        expectNextFetchWorks();
    }
}

TEST_F(HostileServers, OnlyHttpAndHttpsAreSpoken) {
    // The first two addresses start as plain http and change scheme through a redirect; the others
    // name a foreign scheme directly. Both ways have to fail.
    for (const std::string& address : {url("/to-ftp"), url("/to-file"), std::string("file:///etc/hostname"),
                                       std::string("ftp://127.0.0.1/x"), std::string("gopher://127.0.0.1/")}) {
        EXPECT_NE(failureOf(pageRequest(address)), "") << address;
        expectNextFetchWorks();
    }
}

TEST_F(HostileServers, TrickleEndsAtTheDeadline) {
    HttpRequest request = pageRequest(url("/trickle"));
    // At 200 ms a piece, about five pieces arrive before this deadline.
    request.timeout = 1s;
    // The first letter is left out so that both "Timeout" and "timeout" match.
    EXPECT_NE(failureOf(request).find("imeout"), std::string::npos);
    expectNextFetchWorks();
}

TEST_F(HostileServers, ConfirmedCancelEndsARunningTransfer) {
    test::ScopedScriptedUi scripted;
    // "Cancel" pressed while the page trickles in; the user declines, presses again and confirms.
    scripted.ui.cancelDuringTransfer = [] { return true; };
    // The first answer declines, so the transfer goes on; the second confirms and ends it. That
    // makes the two "okcancel" popups counted below.
    scripted.ui.answers = {false, true};
    ProgressBarResult bar = createProgressBar("取得中", "取得中", 1);
    ASSERT_FALSE(bar.failed);
    // The callback refers to bar, so bar has to be declared before the watch and outlive it.
    CancelWatch watch(client, [&] { return cancelPopupDuringTransfer(*bar.window); });
    EXPECT_THROW(client.perform(pageRequest(url("/trickle"))), HttpCancelled);
    EXPECT_TRUE(watch.cancelled());
    EXPECT_EQ(scripted.ui.shownOf("okcancel").size(), 2U);
    // Later transfers under the same watch do not start.
    EXPECT_THROW(client.perform(pageRequest(url("/page"))), HttpCancelled);
}

TEST_F(HostileServers, CancelWatchEndsWithItsScope) {
    {
        CancelWatch watch(client, [] { return true; });
        // performAll does not throw for a failed request: each outcome carries its own error, and
        // both have to be cancellations.
        const std::vector<HttpOutcome> outcomes =
            client.performAll({pageRequest(url("/trickle")), pageRequest(url("/trickle"))});
        for (const HttpOutcome& outcome : outcomes) {
            ASSERT_TRUE(outcome.failed);
            EXPECT_THROW(std::rethrow_exception(outcome.error), HttpCancelled);
        }
    }
    expectNextFetchWorks();
}

// Follows refused answers up to getYahooHtml: the size cap, a redirect to a file address and a
// file address given directly all end with code 91, no page and a log line.
TEST(HostilePageFetch, RefusedAnswerIsAFailedFetchLoggedAsSuch) {
    test::TempWorkDir work;
    test::LocalServer server;
    std::atomic<bool> stop{false};
    server.routes().Get("/endless", [&stop](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [&stop](std::size_t, httplib::DataSink& sink) {
                                                  static const std::string block(CHUNK, 'x');
                                                  return !stop && sink.write(block.data(), block.size());
                                              });
    });
    server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("file:///etc/hostname");
    });
    server.start();
    const std::vector<std::string> addresses = {server.baseUrl() + "/endless", server.baseUrl() + "/to-file",
                                                "file:///etc/hostname"};
    std::vector<std::string> expected;
    for (const std::string& address : addresses) {
        const YahooPageResult result = getYahooHtml(address);
        EXPECT_EQ(result.code, 91) << address;
        EXPECT_FALSE(result.page) << address;
        expected.push_back("予期せぬエラー:" + address + ", エラーコード:91");
    }
    stop = true;
    // The whole log is compared, so a missing, extra or reordered line fails as well.
    EXPECT_EQ(test::loggedMessages(), expected);
}

}  // namespace
}  // namespace torineo
