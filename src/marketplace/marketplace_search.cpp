#include "marketplace/marketplace_search.h"

#include "browser/pause.h"
#include "core/site_addresses.h"

namespace torineo {

AmazonSearchResult getAmazonSearch(WebDriverSession& driver, const std::optional<std::string>& keyword) {
    try {
        if (!keyword) return {true, std::nullopt};
        driver.navigate(siteAddresses().marketplace);
        driver.sendKeys(driver.findElementById(std::string(AMAZON_SEARCH_BOX_ID)), *keyword);
        driver.click(driver.findElementById(std::string(AMAZON_SEARCH_BUTTON_ID)));
        pauseFor(AMAZON_SEARCH_PAUSE);
        return {false, HtmlDocument::parse(driver.pageSource())};
    } catch (...) {
        return {true, std::nullopt};
    }
}

}  // namespace torineo
