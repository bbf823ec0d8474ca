#pragma once
// A browser session over the W3C WebDriver protocol: the endpoints the
// program uses, and a clean end that leaves no driver, browser or temporary
// files behind.

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "browser/webdriver_service.h"

namespace torineo {

// The key under which WebDriver answers carry an element reference.
inline constexpr std::string_view WEBDRIVER_ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

// What goes into "goog:chromeOptions" besides the arguments every browser of ours gets.
struct ChromeOptions {
    std::vector<std::string> arguments;
    std::optional<std::filesystem::path> binary;  // absent: the driver finds the installed browser
    nlohmann::json prefs = nlohmann::json::object();
};

// The end of a session on a thread of its own, so that nobody waits for
// it: the session's end, the driver's exit and the removal of its temporary
// folder. The object waits for them when it goes away.
class SessionTeardown {
public:
    SessionTeardown(std::unique_ptr<DriverService> service, std::string sessionPath,
                    std::optional<long> browserProcessId);

private:
    std::jthread worker_;
};

// Sessions that ended and are finishing on their own.
using EndingSessions = std::vector<std::unique_ptr<SessionTeardown>>;

class WebDriverSession {
public:
    // Starts the driver and a browser session. Throws (ProcessStartError,
    // WebDriverError, HttpError, Failure) when either cannot be started;
    // nothing is left running then.
    static std::unique_ptr<WebDriverSession> start(const std::filesystem::path& driverExecutable,
                                                   const ChromeOptions& options);
    ~WebDriverSession();
    WebDriverSession(const WebDriverSession&) = delete;
    WebDriverSession& operator=(const WebDriverSession&) = delete;

    // Every command below throws WebDriverError for an error answer and
    // HttpError when the driver does not answer.
    void setPageLoadTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds pageLoadTimeout() const { return pageLoadTimeout_; }
    void minimize();
    // Returns when the page has loaded; WebDriverError "timeout" when the
    // page-load time-out passes first (the session stays usable).
    void navigate(const std::string& url);
    std::string currentUrl();
    // An element reference; WebDriverError "no such element" when there is none.
    std::string findElementById(const std::string& id);
    void sendKeys(const std::string& element, const std::string& text);
    void click(const std::string& element);
    std::string pageSource();

    // Ends the session, the driver and the browser, and removes the temporary
    // folder. Never throws; later calls do nothing.
    void quit();
    // The same, left to the teardown. Never throws; later calls do nothing.
    [[nodiscard]] std::unique_ptr<SessionTeardown> quitInBackground();

    // The browser's process as the driver reports it, when it does.
    std::optional<long> browserProcessId() const { return browserProcessId_; }
    const std::filesystem::path& temporaryFolder() const { return temporaryFolder_; }

private:
    explicit WebDriverSession(std::unique_ptr<DriverService> service);
    nlohmann::json command(const std::string& method, const std::string& path,
                           const std::optional<nlohmann::json>& body = nlohmann::json::object());
    nlohmann::json elementCommand(const std::string& element, const std::string& action,
                                  const std::optional<nlohmann::json>& body);

    std::unique_ptr<DriverService> service_;
    std::filesystem::path temporaryFolder_;
    std::string sessionPath_;  // "/session/<id>"
    std::optional<long> browserProcessId_;
    std::chrono::milliseconds pageLoadTimeout_;
};

}  // namespace torineo
