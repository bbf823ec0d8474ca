/*
 * Starts groups of requests with HttpClient::start and checks that they keep running by themselves
 * while the test waits for, takes or drops their results. The handlers run on the server's threads
 * and share one release flag with the test, guarded by a mutex and announced through a condition
 * variable. Asking "/release" is what lets a held "/late" answer in time, so the bodies show which
 * request was under way when.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/failure.h"
#include "core/http.h"
#include "support/local_server.h"

namespace torineo {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

// A site whose "/late" answers once "/release" was asked, or after five
// seconds with "too late"; it counts the requests for "/late".
class HttpBatches : public ::testing::Test {
protected:
    void SetUp() override {
        server.routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("page", "text/plain");
        });
        server.routes().Get("/late", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the wait, so a request still being held is already included.
            ++lateRequests;
            std::unique_lock lock(mutex);
            // With a predicate, wait_for returns at once if release is already set, and otherwise
            // gives the predicate's value when the time is up, which is false after five seconds.
            const bool released = wake.wait_for(lock, 5s, [this] { return release; });
            response.set_content(released ? "late" : "too late", "text/plain");
        });
        server.routes().Get("/release", [this](const httplib::Request&, httplib::Response& response) {
            {
                const std::lock_guard lock(mutex);
                release = true;
            }
            wake.notify_all();
            response.set_content("released", "text/plain");
        });
        server.start();
    }

    // A request left waiting would hold the server's end.
    void TearDown() override {
        {
            const std::lock_guard lock(mutex);
            release = true;
        }
        wake.notify_all();
    }

    std::string url(const std::string& path) const { return server.baseUrl() + path; }

    // Members are destroyed in reverse order, so the mutex, the condition and the flag outlive the
    // server whose handlers use them.
    std::mutex mutex;
    std::condition_variable wake;
    bool release = false;
    std::atomic<int> lateRequests{0};
    test::LocalServer server;
    HttpClient client;
};

std::string bodyOf(HttpOutcome outcome) {
    // Throws the stored failure again, so a test can expect it like one from a direct call.
    if (outcome.failed) std::rethrow_exception(outcome.error);
    return outcome.response.body;
}

TEST_F(HttpBatches, WhatIsStillRunningAtTheDeadlineGoesOnAndIsNotAskedTwice) {
    const std::unique_ptr<HttpBatch> batch = client.start({pageRequest(url("/page")), pageRequest(url("/late"))});
    // False means that not everything was finished after 200 ms: "/page" was, "/late" was not.
    EXPECT_FALSE(batch->waitUntil(steady_clock::now() + 200ms));
    EXPECT_EQ(bodyOf(batch->take(0)), "page");
    EXPECT_EQ(client.get(url("/release")).body, "released");
    EXPECT_EQ(bodyOf(batch->take(1)), "late");
    EXPECT_EQ(lateRequests, 1);
    // A result can be taken once; asking for it again is a Failure.
    EXPECT_THROW((void)batch->take(1), Failure);
}

TEST_F(HttpBatches, RequestsOfABatchGoOnWhileTheClientWaitsForAnother) {
    // "/release" is asked by the batch; the single request waits on it.
    const std::unique_ptr<HttpBatch> batch = client.start({pageRequest(url("/release"))});
    // If the batch stood still during this call, "/release" would never be asked and the body
    // would be "too late".
    EXPECT_EQ(client.get(url("/late")).body, "late");
    EXPECT_EQ(bodyOf(batch->take(0)), "released");
}

TEST_F(HttpBatches, ACancelConfirmedWhileTheBatchWaitsEndsWhatIsLeft) {
    const std::unique_ptr<HttpBatch> batch = client.start({pageRequest(url("/page")), pageRequest(url("/late"))});
    EXPECT_EQ(bodyOf(batch->take(0)), "page");
    // The watch asked is the one present while the batch waits, not when it started.
    const CancelWatch watch(client, [] { return true; });
    EXPECT_THROW(bodyOf(batch->take(1)), HttpCancelled);
    EXPECT_TRUE(watch.cancelled());
}

TEST_F(HttpBatches, ABatchThatGoesAwayEndsItsRequestsAndTheClientGoesOn) {
    // The batch is a temporary, destroyed at the end of this statement while both requests are
    // still held by the server.
    client.start({pageRequest(url("/late")), pageRequest(url("/late"))})->waitUntil(steady_clock::now() + 100ms);
    EXPECT_EQ(client.get(url("/page")).body, "page");
    EXPECT_EQ(client.get(url("/release")).body, "released");
}

}  // namespace
}  // namespace torineo
