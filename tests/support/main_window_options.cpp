/*
 * Sets just the fields named below and leaves the rest of the caller's options, other comdef
 * fields included, as they were.
 */
#include "support/main_window_options.h"

namespace torineo::test {

void setOptionsTheMainWindowAccepts(option_Ty& options) {
    comdef_Ty& c = options.comdef;
    c.yahooStartPageNum = 1;
    c.yahooEndPageNum = 2;
    c.yahooMinPrice = 1;
    c.yahooRatingSum = 0;
    c.yahooRatingGood = 90.0;
    c.yahooBoundary = 10.0;
    c.yahooRemainingTime = 3;
    options.daysToShip = {3, 4, 8};
}

}  // namespace torineo::test
