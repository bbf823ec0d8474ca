// The auction site's result, item, seller and rating pages from any bytes
// (one input holds the four, cut at separator lines). Every request of the
// process goes to one local server through the proxy setting, whatever host
// a page links to; it answers the item, seller and rating page in turn.
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "auction/collection_filters.h"
#include "auction/item_page.h"
#include "core/failure.h"
#include "core/html.h"
#include "searchrun/term_stages.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/fuzz_support.h"
#include "support/local_server.h"
#include "support/session_parts.h"

using namespace torineo;

namespace {

class PageServer {
public:
    PageServer() {
        server_.routes().Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            const std::lock_guard lock(mutex_);
            response.set_content(pages_[next_++ % pages_.size()], "text/html; charset=utf-8");
        });
        server_.start();
        // Every fetch of the process, whatever its host, comes here.
        setenv("http_proxy", server_.baseUrl().c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
    }
    void serve(std::vector<std::string> pages) {
        const std::lock_guard lock(mutex_);
        pages_ = std::move(pages);
        next_ = 0;
    }

private:
    test::LocalServer server_;
    std::mutex mutex_;
    std::vector<std::string> pages_{""};
    std::size_t next_ = 0;
};

constexpr std::string_view ITEM_ADDRESS = "http://auction.fuzz/jp/auction/x1";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PageServer server;
    fuzz::FuzzWorkDir::instance().fresh();
    Session session;
    test::useOptionsPassingTheDefaultItem(session.stcOption);
    const YahooBaseUrls baseUrls = test::builtBaseUrls(session);
    const std::vector<std::string> pages =
        fuzz::piecesOf(std::string_view(reinterpret_cast<const char*>(data), size), 4);
    server.serve({pages[1], pages[2], pages[3]});
    const YahooItemInfo item = getYahooIndInfo(std::string(ITEM_ADDRESS), test::itemPageSettings(session));
    if (item.code == ITEM_PASSES) fuzz::require(item.seller.has_value(), "an item that passes has its seller");

    server.serve({pages[1], pages[2], pages[3]});
    // A body in no encoding the reader knows is its own failure, raised as one.
    std::optional<HtmlDocument> results;
    try {
        results = HtmlDocument::parsePage(pages[0]);
    } catch (const Failure&) {
        return 0;
    }
    if (const auto list = results->first(HtmlQuery("div").classNamed("Products__list"))) {
        for (const HtmlElement& entry : list->every(HtmlQuery("li").classNamed("Product"))) {
            // An entry laid out otherwise than the site's own is a failure
            // raised as one (the run logs it and stops); anything else is a fault.
            try {
                std::ignore = filterYahooEntry(entry, collectionSettings(session, baseUrls));
            } catch (const Failure&) {
            }
        }
    }
    return 0;
}
