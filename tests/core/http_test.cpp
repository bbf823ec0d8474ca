/*
 * Sends single requests through HttpClient to local servers and checks both the answers and the
 * failures. The fixture's routes cover methods, statuses, headers and redirects, where any status
 * the server sends counts as an answer. The tests outside the fixture build their own server, or
 * find a port without one, to provoke a slow answer, a refused certificate, a dead port and a
 * stall. Transport trouble has to arrive as an HttpError.
 */
#include "core/http.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "support/local_server.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using namespace std::chrono_literals;

class Http : public ::testing::Test {
protected:
    void SetUp() override {
        server.routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Kind", "page");
            response.set_content("こんにちは", "text/html; charset=utf-8");
        });
        server.routes().Get(
            "/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/page"); });
        server.routes().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 201;
            // Sends back what arrived, as "type|body", so the test can see that both the header
            // and the whole body got through.
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        server.routes().Delete("/item", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("{\"value\":null}", "application/json");
        });
        server.start();
    }

    test::LocalServer server;
    HttpClient client;
};

TEST_F(Http, MethodsStatusesHeadersAndRedirects) {
    const HttpResponse page = client.get(server.baseUrl() + "/moved");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "こんにちは");
    // Header names are looked up without regard to case: the server sent "X-Kind".
    EXPECT_EQ(page.header("x-KIND"), "page");
    // finalUrl is the address after the redirect, not the one asked for.
    EXPECT_EQ(page.finalUrl, server.baseUrl() + "/page");

    HttpRequest post;
    post.method = "POST";
    post.url = server.baseUrl() + "/echo";
    post.headers = {{"Content-Type", "application/json"}};
    post.body = std::string(5000, 'x');  // large enough that curl would ask to continue first
    const HttpResponse echoed = client.perform(post);
    EXPECT_EQ(echoed.status, 201);
    EXPECT_EQ(echoed.body, "application/json|" + post.body);

    HttpRequest remove;
    remove.method = "DELETE";
    remove.url = server.baseUrl() + "/item";
    const HttpResponse missing = client.perform(remove);
    EXPECT_EQ(missing.status, 404);  // an answer, not a transport failure
    EXPECT_EQ(missing.body, "{\"value\":null}");
}

TEST_F(Http, TestServersAnswerPlainOrGzip) {
    HttpRequest request;
    request.url = server.baseUrl() + "/page";
    // Checks the test server itself: br is offered in three of the four lists and must not be
    // chosen, even where it has the higher weight.
    for (const char* accepted : {"br, gzip, deflate", "br", "gzip", "deflate, br;q=1.0, gzip;q=0.5"}) {
        request.headers = {{"Accept-Encoding", accepted}};
        const HttpResponse page = client.perform(request);
        // Without a Content-Encoding header the value becomes "plain", which passes; "gzip" passes
        // too, and only an encoding containing "br" fails.
        EXPECT_EQ(page.header("Content-Encoding").value_or("plain").find("br"), std::string::npos) << accepted;
        EXPECT_EQ(page.body, "こんにちは") << accepted;
    }
}

TEST_F(Http, FetchesToOneHostShareOneConnection) {
    // The counter runs over the client's whole life, so the difference is taken. Five fetches may
    // open one connection, which means it is kept and used again.
    const long before = client.connectionsOpened();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client.get(server.baseUrl() + "/page").status, 200);
    EXPECT_EQ(client.connectionsOpened() - before, 1);
}

TEST(HttpWaiting, WindowsKeepRepaintingWhileAnAnswerIsSlow) {
    test::ScopedScriptedUi scripted;
    test::LocalServer slow;
    slow.routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(500ms);
        response.set_content("done", "text/plain");
    });
    slow.start();
    HttpClient client;
    EXPECT_EQ(client.get(slow.baseUrl() + "/").body, "done");
    // The answer takes half a second, so three pumps mean that the waiting client handles window
    // events at least a few times during it instead of blocking until the end.
    EXPECT_GE(scripted.ui.eventPumps, 3);
}

TEST(HttpFailures, SelfSignedCertificateIsRefused) {
    test::LocalServer tls(test::fixturePath("tls/self_signed.crt"), test::fixturePath("tls/self_signed.key"));
    tls.routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    tls.start();
    HttpClient client;
    try {
        client.get(tls.baseUrl() + "/");
        // Reached only when get returns without throwing.
        ADD_FAILURE() << "a self-signed certificate was accepted";
    } catch (const HttpError& error) {
        // Looks for the reason in the text, so a failure of another kind, such as a refused
        // connection, does not pass for a refused certificate.
        EXPECT_NE(std::string(error.what()).find("certificate"), std::string::npos) << error.what();
    }
}

TEST(HttpFailures, DeadServerFailsAtOnce) {
    // A port that was free a moment ago: nothing listens there.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system choose a free one at bind; getsockname then reads
    // it back, and closing the socket leaves that port without a listener.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    HttpClient client;
    EXPECT_THROW(client.get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"), HttpError);
}

TEST(HttpFailures, StalledServerEndsTheRequest) {
    // Declared first: the server's handler may still read it while the server stops.
    std::atomic<bool> release{false};
    test::LocalServer stalling;
    stalling.routes().Get("/", [&release](const httplib::Request&, httplib::Response& response) {
        // Holds the answer for at most 200 times 50 ms, ten seconds, and looks at release between
        // the naps, so the server can stop soon after the test is done.
        for (int i = 0; i < 200 && !release; ++i) std::this_thread::sleep_for(50ms);
        response.set_content("late", "text/plain");
    });
    stalling.start();
    HttpClient client;
    HttpRequest request;
    request.url = stalling.baseUrl() + "/";
    // No byte comes during the first second, so this limit ends the request long before the
    // handler would answer.
    request.stallLimit = 1s;
    EXPECT_THROW(client.perform(request), HttpError);
    release = true;
}

}  // namespace
}  // namespace torineo
