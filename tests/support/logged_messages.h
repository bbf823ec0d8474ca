#pragma once
// What the error log "./logFolder/errFile.csv" of the working directory holds.

#include <string>
#include <vector>

namespace torineo::test {

// The entry text (second field of each message row) of every entry, in order;
// empty when there is no log.
std::vector<std::string> loggedMessages();

}  // namespace torineo::test
