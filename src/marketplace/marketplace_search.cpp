#include "marketplace/marketplace_search.h"

#include "browser/pause.h"
#include "core/site_addresses.h"

namespace torineo {

namespace {

using std::chrono::steady_clock;

constexpr std::chrono::milliseconds READ_AGAIN_AFTER{50};

// The browser is idle once the click's page has loaded: that page serves the
// caller's work, and the pause still ends two seconds after the click. A page
// that does not load within the page-load time-out fails the search here, so
// with a time-out shorter than the pause the page is left alone until the
// pause is over.
void settle(WebDriverSession& driver, const WhileSettling& whileSettling) {
    const steady_clock::time_point settled = steady_clock::now() + AMAZON_SEARCH_PAUSE;
    for (bool done = !whileSettling || driver.pageLoadTimeout() < AMAZON_SEARCH_PAUSE; !done;) {
        const std::string source = driver.pageSource();
        try {
            done = whileSettling(HtmlDocument::parse(source), settled);
        } catch (const std::exception&) {
            // Only the page read after the pause counts.
            done = true;
        }
        if (done || steady_clock::now() + READ_AGAIN_AFTER >= settled) break;
        pauseFor(READ_AGAIN_AFTER);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(settled - steady_clock::now());
    if (left.count() > 0) pauseFor(left);
}

}  // namespace

AmazonSearchResult getAmazonSearch(WebDriverSession& driver, const std::optional<std::string>& keyword,
                                   const WhileSettling& whileSettling) {
    try {
        if (!keyword) return {true, std::nullopt};
        driver.navigate(siteAddresses().marketplace);
        driver.sendKeys(driver.findElementById(std::string(AMAZON_SEARCH_BOX_ID)), *keyword);
        driver.click(driver.findElementById(std::string(AMAZON_SEARCH_BUTTON_ID)));
        settle(driver, whileSettling);
        return {false, HtmlDocument::parse(driver.pageSource())};
    } catch (...) {
        return {true, std::nullopt};
    }
}

}  // namespace torineo
