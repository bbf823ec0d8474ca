#pragma once
// The browser driver executable running as our child on a port of its own
// choosing, with a private temporary folder, and the W3C WebDriver wire
// format spoken to it over the program's HTTP client.

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <source_location>
#include <string>

#include "core/failure.h"
#include "core/process.h"

namespace torineo {

class HttpClient;

// An error answer of the driver: HTTP 4xx/5xx with {"value":{"error":..., "message":...}}.
class WebDriverError : public Failure {
public:
    WebDriverError(std::string error, const std::string& message, long httpStatus,
                   std::source_location where = std::source_location::current());
    // The W3C error code, e.g. "timeout", "no such element", "session not created".
    const std::string& error() const { return error_; }
    long httpStatus() const { return httpStatus_; }

private:
    std::string error_;
    long httpStatus_;
};

// A folder made fresh under the system's temporary folder, removed with the
// object. It names its owner (this process) and the processes that run in it,
// so that what a killed program left behind can be cleared at the next start.
class PrivateTempFolder {
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Notes a process that works in the folder (the driver, the browser).
    void recordProcess(long processId) const;

private:
    std::filesystem::path path_;
};

class DriverService {
public:
    // Starts the driver and waits until it is ready for sessions. Throws
    // ProcessStartError, WebDriverError or Failure when it does not get there.
    explicit DriverService(const std::filesystem::path& executable);
    // Ends the driver if it still runs and removes the temporary folder.
    ~DriverService();
    DriverService(const DriverService&) = delete;
    DriverService& operator=(const DriverService&) = delete;

    // Sends one command over the program's HTTP client and gives the answer's
    // "value". `stallLimit` bounds the wait for an answer (a page load is
    // answered only once the page is there).
    nlohmann::json command(const std::string& method, const std::string& path,
                           const std::optional<nlohmann::json>& body, std::chrono::seconds stallLimit);
    // The same over `client`, for a thread other than the windows' own.
    nlohmann::json command(HttpClient& client, const std::string& method, const std::string& path,
                           const std::optional<nlohmann::json>& body, std::chrono::seconds stallLimit);

    // Asks the driver to end, then ends it if it does not.
    void stop();
    // The two halves of stop(): the request, and the wait for the exit.
    void requestShutdown(HttpClient& client);
    void finish();

    void recordProcess(long processId) const { folder_.recordProcess(processId); }

    // Every process the driver starts (the browser included) gets this as its temporary folder.
    const std::filesystem::path& temporaryFolder() const { return folder_.path(); }

private:
    PrivateTempFolder folder_;
    std::unique_ptr<ChildProcess> process_;
    std::string baseUrl_;
};

// Ends the drivers and browsers that a program which is no longer running
// left in its temporary folders, and removes those folders.
void removeBrowserLeftovers();

}  // namespace torineo
