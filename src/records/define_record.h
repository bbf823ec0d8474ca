#pragma once
// The definition record: user-interface state kept between two uses of the program.

#include <string>
#include <vector>

namespace torineo {

struct define_Ty {
    std::string searchToolFolder = "./";
    std::string inventToolFolder = "./";
    std::vector<std::string> yahooExtractOrder;
    std::vector<std::string> yahooBidFilter;
    std::vector<std::string> yahooPromptFilter;
    bool yahooNewStatus = true;
    bool yahooUsedLikeNewStatus = false;
    bool yahooUsedVeryGoodStatus = false;
    bool yahooUsedGood1Status = false;
    bool yahooUsedGood2Status = false;
    bool yahooUsedAcceptableStatus = false;
};

// A record holding the defaults: folders "./", the three menus in menu order,
// only the "new" condition flag set.
define_Ty defaultDefineRecord();

}  // namespace torineo
