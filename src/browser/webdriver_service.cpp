/*
 * Runs the driver as a child process with a private temporary folder and exchanges JSON commands
 * with it over local HTTP. Construction makes the folder, starts the child, reads the port from
 * its output and polls /status until the driver is ready, so a constructed service can take
 * commands. The folder also holds the process ids of its owner and of the driver and browser,
 * which a later run reads to end and delete what a dead owner left behind. Shutdown is a request
 * followed by a bounded wait, split so that either half can run with a client of the caller's
 * choice.
 */
#include "browser/webdriver_service.h"

#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "browser/browser_platform.h"
#include "core/http.h"
#include "core/paths.h"
#include "core/process.h"

namespace torineo {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds PORT_LINE_LIMIT{20000};
// Starts of a driver that ends before it names its port (e.g. "IPv4 port not
// available"): a port taken between its choice and its bind is bad luck, not a fault.
constexpr int DRIVER_START_TRIES = 3;
// How long a driver that announced no port may take to exit; one still running after that is not
// retried.
constexpr milliseconds EXIT_AFTER_SILENCE{2000};
constexpr milliseconds READY_LIMIT{20000};
constexpr milliseconds READY_POLL{50};
constexpr seconds SHORT_COMMAND{10};
constexpr milliseconds EXIT_AFTER_SHUTDOWN{5000};
constexpr int REMOVE_TRIES = 20;
// Both the making of folders and the search for leftovers use this prefix, so changing it makes
// folders of earlier runs unrecognisable.
constexpr std::string_view FOLDER_PREFIX = "torineo-browser-";
constexpr std::string_view OWNER_FILE = "owner";
constexpr std::string_view PROCESSES_FILE = "processes";
constexpr milliseconds REMOVE_RETRY{100};

const std::regex& portLine() {
    static const std::regex pattern("ChromeDriver was started successfully on port ([0-9]+)\\.");
    return pattern;
}

std::filesystem::path makeUniqueFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            base / (std::string(FOLDER_PREFIX) + std::to_string(random() % 1000000000000ULL));
        // The result is false when the folder already exists, so an existing one is not taken over
        // and another random name is tried.
        if (std::filesystem::create_directory(candidate)) return candidate;
    }
    raiseFailure("cannot make a temporary folder in " + fromPath(base));
}

void appendLine(const std::filesystem::path& file, long number) {
    std::ofstream out(file, std::ios::app);
    out << number << '\n';
}

std::vector<long> numbersIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<long> numbers;
    // Reading stops at the first text that is not a number, and a file that cannot be opened gives
    // an empty list.
    for (long number = 0; in >> number;) numbers.push_back(number);
    return numbers;
}

void removeFolder(const std::filesystem::path& path) {
    // A process that just ended may still be letting go of its files.
    for (int attempt = 0; attempt < REMOVE_TRIES; ++attempt) {
        // With an error code a file still in use does not throw, which matters because a
        // destructor calls this. After 20 tries 100 ms apart, about two seconds, the folder is
        // left where it is.
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (!error && !std::filesystem::exists(path, error)) return;
        std::this_thread::sleep_for(REMOVE_RETRY);
    }
}

// A folder whose owner no longer runs: the driver and browser it names are
// ended, and the folder goes.
void removeLeftoverFolders() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        const std::filesystem::path& folder = entry.path();
        if (!entry.is_directory(error) || !folder.filename().string().starts_with(FOLDER_PREFIX)) continue;
        const std::vector<long> owner = numbersIn(folder / OWNER_FILE);
        // A folder without an owner number may have just been made by a program that has not
        // written it yet, so it is left alone, like one whose owner still runs.
        if (owner.empty() || processRunning(owner.front())) continue;
        for (const long processId : numbersIn(folder / PROCESSES_FILE)) {
            // A number may have been given to another program since: only a browser or driver is ended.
            if (processRunning(processId) && isBrowserProcess(processId)) endProcess(processId);
        }
        removeFolder(folder);
    }
}

}  // namespace

WebDriverError::WebDriverError(std::string error, const std::string& message, long httpStatus,
                               std::source_location where)
    : Failure("WebDriver " + error + " (HTTP " + std::to_string(httpStatus) + "): " + message, where),
      error_(std::move(error)),
      httpStatus_(httpStatus) {}

PrivateTempFolder::PrivateTempFolder() : path_(makeUniqueFolder()) {
    appendLine(path_ / OWNER_FILE, currentProcessId());
}

PrivateTempFolder::~PrivateTempFolder() { removeFolder(path_); }

void PrivateTempFolder::recordProcess(long processId) const { appendLine(path_ / PROCESSES_FILE, processId); }

void removeBrowserLeftovers() {
    try {
        removeLeftoverFolders();
    } catch (...) {
        // Best effort: a folder that cannot be looked at now is looked at at the next start.
    }
}

// If this throws, the destructor does not run, but the members are still destroyed. process_ is
// declared after folder_ and so goes first, and the folder is removed last.
DriverService::DriverService(const std::filesystem::path& executable) {
    EnvironmentChanges environment;
    // Pointing these variables at the private folder makes temporary files of the driver and its
    // browser go away with it.
    for (const std::string& variable : temporaryFolderVariables()) {
        environment.emplace_back(variable, fromPath(folder_.path()));
    }
    std::optional<std::string> announced;
    for (int attempt = 1; !announced; ++attempt) {
        process_ = std::make_unique<ChildProcess>(executable, std::vector<std::string>{"--port=0"}, environment);
        announced = process_->waitForLine([](const std::string& line) { return std::regex_search(line, portLine()); },
                                          PORT_LINE_LIMIT);
        if (announced) break;
        // Tells a driver that ended, which is worth another start, from one that hangs. A hanging
        // one fails the construction after about 22 seconds, 20 for the line and 2 for the exit.
        const bool exited = process_->waitForExit(EXIT_AFTER_SILENCE);
        if (!exited || attempt == DRIVER_START_TRIES) {
            raiseFailure("the driver did not announce its port: " + process_->output());
        }
    }
    std::smatch port;
    // The whole line was kept, so it is matched again for its first group: "on port 51234." gives
    // a base URL ending in ":51234".
    std::regex_search(*announced, port, portLine());
    baseUrl_ = "http://127.0.0.1:" + port[1].str();
    // Recorded before the wait for readiness, so that a program killed during that wait still
    // leaves the driver's id for removeBrowserLeftovers.
    folder_.recordProcess(process_->id());

    const auto deadline = std::chrono::steady_clock::now() + READY_LIMIT;
    while (true) {
        try {
            // An object without "ready" counts as not ready. An HttpError leads to another poll,
            // but an error answer leaves the constructor as a WebDriverError.
            if (command("GET", "/status", std::nullopt, SHORT_COMMAND).value("ready", false)) return;
        } catch (const HttpError&) {
            // Not listening yet.
        }
        // Testing the process as well as the deadline reports a driver that died without using up
        // the rest of the 20 seconds.
        if (std::chrono::steady_clock::now() >= deadline || !process_->running()) {
            raiseFailure("the driver did not get ready: " + process_->output());
        }
        std::this_thread::sleep_for(READY_POLL);
    }
}

DriverService::~DriverService() { stop(); }

nlohmann::json DriverService::command(const std::string& method, const std::string& path,
                                      const std::optional<nlohmann::json>& body, std::chrono::seconds stallLimit) {
    return command(httpClient(), method, path, body, stallLimit);
}

nlohmann::json DriverService::command(HttpClient& client, const std::string& method, const std::string& path,
                                      const std::optional<nlohmann::json>& body, std::chrono::seconds stallLimit) {
    HttpRequest request;
    request.method = method;
    request.url = baseUrl_ + path;
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
        request.body = body->dump();
    }
    request.stallLimit = stallLimit;
    const HttpResponse response = client.perform(request);
    // The last argument turns parse exceptions off: text that is not JSON comes back as a
    // discarded value and is reported below with at most 200 bytes of the body.
    nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        throw WebDriverError("unknown error", "not a WebDriver answer: " + response.body.substr(0, 200),
                             response.status);
    }
    nlohmann::json value = answer.value("value", nlohmann::json());
    // The HTTP status alone decides that this is an error; the value merely describes it. A 404
    // whose value holds just "no such element" as its error throws that code with an empty
    // message.
    if (response.status >= 400) {
        const bool described = value.is_object();
        throw WebDriverError(described ? value.value("error", "unknown error") : "unknown error",
                             described ? value.value("message", "") : response.body.substr(0, 200), response.status);
    }
    return value;
}

void DriverService::stop() {
    // Asked first, because finish() would otherwise wait up to five seconds for a driver that
    // nobody told to end.
    requestShutdown(httpClient());
    finish();
}

void DriverService::requestShutdown(HttpClient& client) {
    if (!process_ || !process_->running()) return;
    try {
        command(client, "GET", "/shutdown", std::nullopt, SHORT_COMMAND);
    } catch (...) {
        // It is ended by finish() in any case.
    }
}

void DriverService::finish() {
    if (!process_) return;
    process_->waitForExit(EXIT_AFTER_SHUTDOWN);
    // With process_ null, both halves return at once when called again, so the destructor may
    // follow an explicit stop().
    process_.reset();
}

}  // namespace torineo
