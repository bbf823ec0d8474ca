#include "support/main_window_options.h"

#include "core/state.h"

namespace torineo::test {

void setOptionsTheMainWindowAccepts() {
    comdef_Ty& c = stcOption.comdef;
    c.yahooStartPageNum = 1;
    c.yahooEndPageNum = 2;
    c.yahooMinPrice = 1;
    c.yahooRatingSum = 0;
    c.yahooRatingGood = 90.0;
    c.yahooBoundary = 10.0;
    c.yahooRemainingTime = 3;
    stcOption.daysToShip = {3, 4, 8};
}

}  // namespace torineo::test
