#pragma once
// One candidate item of the matching loop: its main image against the result
// images of up to amazonPageNum marketplace result pages.

#include <memory>
#include <string>
#include <vector>

#include "browser/webdriver_session.h"
#include "core/failure.h"
#include "records/option_record.h"
#include "records/search_result.h"

namespace torineo {

inline constexpr int AMAZON_SEARCH_TRIES = 5;
// The reason code of an item whose marketplace search failed or compared nothing.
inline constexpr int STATUS_NOT_COMPARED = 23;

// No browser session could be started: the whole stage ends.
class DriverStartFailure : public Failure {
public:
    using Failure::Failure;
};

// The stage's browser session, started when first needed and kept across
// items and pages. A session that is dropped finishes its end in `ending`.
class MatchingSession {
public:
    // `pageLoadSeconds`: the options' amazonDriverTimmer.
    MatchingSession(long long pageLoadSeconds, EndingSessions& ending)
        : pageLoadSeconds_(pageLoadSeconds), ending_(ending) {}
    bool open() const { return driver_ != nullptr; }
    // The open session, or a new one: with `setTimeout` its page-load time-out
    // is 10 seconds, or pageLoadSeconds when that is above 0. Throws
    // DriverStartFailure when no session starts.
    WebDriverSession& ensure(bool setTimeout);
    // Quits the session if one is open.
    void drop();

private:
    long long pageLoadSeconds_;
    EndingSessions& ending_;
    std::unique_ptr<WebDriverSession> driver_;
};

// Gives the item its status and the status's reason text.
void setItemStatus(searchResult_Ty& item, int status);

// Matches one candidate; `message` names the item for its progress window.
// Sets the item's marketplace fields and, when it is dropped, its status.
// Gives true when the user cancelled. Throws on anything unexpected and when
// the result page cannot be read in AMAZON_SEARCH_TRIES tries.
bool matchItem(searchResult_Ty& item, MatchingSession& session, const std::string& message, const option_Ty& options);

}  // namespace torineo
