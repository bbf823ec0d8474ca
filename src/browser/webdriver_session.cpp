/*
 * Opens a browser session through a driver service and turns browser actions into HTTP requests
 * below the session's path. The session owns the service until it ends, when the service is torn
 * down in place or moved to a worker thread; both ways run the same steps: delete the session,
 * shut the driver down, then end a browser that is still running. An empty session path marks a
 * session that is not open, and a null service one whose teardown is done or handed on.
 */
#include "browser/webdriver_session.h"

#include <utility>

#include "browser/browser_platform.h"
#include "core/http.h"
#include "core/paths.h"
#include "core/process.h"

namespace torineo {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The driver waits up to a minute for a browser to come up.
constexpr seconds SESSION_START_LIMIT{120};
constexpr seconds SESSION_END_LIMIT{30};
// Beyond the page-load time-out, how long the driver may take to answer.
constexpr seconds ANSWER_MARGIN{30};
// The W3C default, until the browser tells its own.
constexpr milliseconds DEFAULT_PAGE_LOAD_TIMEOUT{300000};

// "--lang=de" gives "--lang"; without an equals sign find returns npos and the whole argument is
// the name.
std::string switchName(const std::string& argument) { return argument.substr(0, argument.find('=')); }

// The caller's arguments, then ours wherever the caller did not set the same switch.
std::vector<std::string> browserArguments(const std::vector<std::string>& callers,
                                          const std::filesystem::path& temporaryFolder) {
    std::vector<std::string> arguments = callers;
    for (const std::string& ours : automationArguments(temporaryFolder / "profile")) {
        bool set = false;
        // Names are compared, not values, so a caller's "--lang=de" would keep out a "--lang=en"
        // of ours.
        for (const std::string& given : callers) set = set || switchName(given) == switchName(ours);
        if (!set) arguments.push_back(ours);
    }
    return arguments;
}

// A CSS attribute selector for an id, with the characters that would end the string escaped.
std::string idSelector(const std::string& id) {
    std::string selector = "[id=\"";
    for (char c : id) {
        if (c == '"' || c == '\\') selector += '\\';
        // A raw line break may not stand in a CSS string, so it becomes a hex escape. The space
        // after it keeps a following character such as "b" from being read as another hex digit.
        if (c == '\n') {
            selector += "\\a ";
            continue;
        }
        selector += c;
    }
    return selector + "\"]";
}

}  // namespace

// service_ is declared first, so it is set before temporaryFolder_ reads from it. The path is a
// copy and stays readable after the service is gone.
WebDriverSession::WebDriverSession(std::unique_ptr<DriverService> service)
    : service_(std::move(service)),
      temporaryFolder_(service_->temporaryFolder()),
      pageLoadTimeout_(DEFAULT_PAGE_LOAD_TIMEOUT) {}

WebDriverSession::~WebDriverSession() { quit(); }

std::unique_ptr<WebDriverSession> WebDriverSession::start(const std::filesystem::path& driverExecutable,
                                                          const ChromeOptions& options) {
    // The session object exists before the browser does, so anything thrown below runs its
    // destructor, and quit() then ends what was started.
    std::unique_ptr<WebDriverSession> session(new WebDriverSession(std::make_unique<DriverService>(driverExecutable)));
    nlohmann::json chrome = {{"args", browserArguments(options.arguments, session->temporaryFolder_)}};
    if (options.binary) chrome["binary"] = fromPath(*options.binary);
    if (!options.prefs.empty()) chrome["prefs"] = options.prefs;
    const nlohmann::json request = {
        {"capabilities", {{"alwaysMatch", {{"browserName", "chrome"}, {"goog:chromeOptions", chrome}}}}}};
    const nlohmann::json answer = session->service_->command("POST", "/session", request, SESSION_START_LIMIT);
    // Set before the capabilities are read: if that throws, quit() can still delete the session by
    // its path.
    session->sessionPath_ = "/session/" + answer.at("sessionId").get<std::string>();
    const nlohmann::json& capabilities = answer.at("capabilities");
    // The process id is optional in the answer. When present it is also written to the folder, so
    // a later run can end the browser if this program dies.
    if (auto id = capabilities.find("goog:processID"); id != capabilities.end() && id->is_number_integer()) {
        session->browserProcessId_ = id->get<long>();
        session->service_->recordProcess(*session->browserProcessId_);
    }
    if (auto timeouts = capabilities.find("timeouts"); timeouts != capabilities.end() && timeouts->is_object()) {
        session->pageLoadTimeout_ = milliseconds(timeouts->value("pageLoad", DEFAULT_PAGE_LOAD_TIMEOUT.count()));
    }
    return session;
}

nlohmann::json WebDriverSession::command(const std::string& method, const std::string& path,
                                         const std::optional<nlohmann::json>& body) {
    if (sessionPath_.empty()) throw WebDriverError("invalid session id", "the session has ended", 404);
    // The driver may answer a navigation only when its own time-out passes, so the HTTP wait must
    // be longer, or the caller would get an HttpError in place of "timeout". A limit of 10 s gives
    // 40 s; 1500 ms is rounded up to 2 s and gives 32 s.
    const auto waitSeconds = std::chrono::ceil<seconds>(pageLoadTimeout_) + ANSWER_MARGIN;
    return service_->command(method, sessionPath_ + path, body, waitSeconds);
}

nlohmann::json WebDriverSession::elementCommand(const std::string& element, const std::string& action,
                                                const std::optional<nlohmann::json>& body) {
    // The presence of a body picks the method, which is why click passes an empty object instead
    // of nothing.
    return command(body ? "POST" : "GET", "/element/" + element + "/" + action, body);
}

void WebDriverSession::setPageLoadTimeout(milliseconds timeout) {
    command("POST", "/timeouts", nlohmann::json{{"pageLoad", timeout.count()}});
    // Stored after the driver has accepted it, so that a refused value does not change the wait
    // that command() derives from it.
    pageLoadTimeout_ = timeout;
}

void WebDriverSession::minimize() { command("POST", "/window/minimize"); }

void WebDriverSession::navigate(const std::string& url) { command("POST", "/url", nlohmann::json{{"url", url}}); }

// The explicit nullopt replaces the default body, an empty object, which is meant for POST.
std::string WebDriverSession::currentUrl() { return command("GET", "/url", std::nullopt).get<std::string>(); }

std::string WebDriverSession::findElementById(const std::string& id) {
    const nlohmann::json found =
        command("POST", "/element", nlohmann::json{{"using", "css selector"}, {"value", idSelector(id)}});
    return found.at(std::string(WEBDRIVER_ELEMENT_KEY)).get<std::string>();
}

void WebDriverSession::sendKeys(const std::string& element, const std::string& text) {
    elementCommand(element, "value", nlohmann::json{{"text", text}});
}

void WebDriverSession::click(const std::string& element) { elementCommand(element, "click", nlohmann::json::object()); }

std::string WebDriverSession::pageSource() { return command("GET", "/source", std::nullopt).get<std::string>(); }

namespace {

// Ends the session, the driver and the browser over `client`; the temporary
// folder goes with the service.
void endAll(DriverService& service, const std::string& sessionPath, std::optional<long> browserProcessId,
            HttpClient& client) {
    try {
        if (!sessionPath.empty()) service.command(client, "DELETE", sessionPath, std::nullopt, SESSION_END_LIMIT);
    } catch (...) {
        // The driver and the browser are ended whatever it answered.
    }
    try {
        service.requestShutdown(client);
        service.finish();
        // Checked after the driver's exit, since a browser that ended with it needs nothing more.
        // This also comes before the service is destroyed, so the browser is told to end before
        // its folder is removed.
        if (browserProcessId && processRunning(*browserProcessId)) endProcess(*browserProcessId);
    } catch (...) {
        // Quitting must not fail; what could be ended was ended.
    }
}

}  // namespace

SessionTeardown::SessionTeardown(std::unique_ptr<DriverService> service, std::string sessionPath,
                                 std::optional<long> browserProcessId)
    : worker_([service = std::move(service), sessionPath = std::move(sessionPath), browserProcessId]() mutable {
          // The worker uses a client of its own, as the command overload with a client expects off
          // the windows' thread.
          HttpClient client(WindowRepaint::Never);
          endAll(*service, sessionPath, browserProcessId, client);
          // Destroying the service here removes the folder on this thread, so the retries of that
          // removal do not hold up the caller.
          service.reset();
      }) {}

void WebDriverSession::quit() {
    if (!service_) return;
    // The path is emptied as it is handed over, so a later command() throws "invalid session id"
    // before it would use the null service.
    endAll(*service_, std::exchange(sessionPath_, {}), browserProcessId_, httpClient());
    service_.reset();
}

std::unique_ptr<SessionTeardown> WebDriverSession::quitInBackground() {
    if (!service_) return nullptr;
    // Moving service_ out leaves it null, so a later quit(), including the destructor's, returns
    // at once. The caller should keep the result for as long as it does not want to wait:
    // destroying it joins the worker thread.
    return std::make_unique<SessionTeardown>(std::move(service_), std::exchange(sessionPath_, {}), browserProcessId_);
}

}  // namespace torineo
