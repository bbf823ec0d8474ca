/*
 * Brings images from the network into a scratch folder and from there into memory, with retries
 * around both steps. A download first clears the old file, then fetches and writes until a try
 * succeeds; the later decode finds the file by its name, so the folder is the only link between
 * the two. Inside a try, failures travel as exceptions; the outer functions turn them into
 * results. A cancel is the exception to this and is passed on to the caller.
 */
#include "marketplace/image_files.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include "browser/pause.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/http.h"
#include "core/paths.h"

namespace torineo {

namespace {

constexpr long HTTP_OK_FIRST = 200;
constexpr long HTTP_OK_LAST = 299;

// An absent, zero or negative count becomes 1, so the loops below run at least once.
long long retryCount(const option_Ty& options) {
    return std::max<long long>(1, options.networkErrRetryCount.value_or(1));
}

void waitBeforeRetry(const option_Ty& options) {
    pauseFor(std::chrono::seconds(std::max<long long>(0, options.networkErrRetryTime.value_or(0))));
}

// True when the file is gone (or never was).
bool removeFile(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    // Removing a file that does not exist sets no error, so only a real failure to delete gives
    // false.
    return !error;
}

void writeAnswer(const std::string& url, const HttpResponse& response, const std::filesystem::path& path) {
    if (response.status < HTTP_OK_FIRST || response.status > HTTP_OK_LAST) {
        raiseFailure(url + " answered " + std::to_string(response.status));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // only at this point, as on a full disk.
    out.close();
    if (!out) raiseFailure("cannot write " + fromPath(path));
}

void tryOnce(const std::string& url, const std::filesystem::path& path, const HttpOutcome* firstTry) {
    if (firstTry == nullptr) return writeAnswer(url, httpClient().perform(imageRequest(url)), path);
    // The stored failure is thrown here so that it uses up the first try just as a failed live
    // fetch would.
    if (firstTry->failed) std::rethrow_exception(firstTry->error);
    writeAnswer(url, firstTry->response, path);
}

std::string readImageBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) raiseFailure("cannot open " + fromPath(path));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) raiseFailure("cannot read " + fromPath(path));
    // Thrown rather than returned, so that imread treats an empty file like a missing one and
    // tries again.
    if (bytes.empty()) raiseFailure("empty image file " + fromPath(path));
    return bytes;
}

}  // namespace

void removePictureFolder() {
    try {
        std::filesystem::remove_all(workPath(PIC_FOLDER));
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
}

std::filesystem::path removePicFile(std::string_view fileName, const option_Ty& options) {
    std::filesystem::create_directories(workPath(PIC_FOLDER));
    const std::filesystem::path path = workPath(PIC_FOLDER, fileName);
    if (!removeFile(path)) {
        // Another program may still be reading it: give it a moment.
        waitBeforeRetry(options);
        // The outcome is not needed: writeAnswer truncates whatever is still at this path.
        removeFile(path);
    }
    return path;
}

DownloadResult downloadFile(const std::string& url, const std::filesystem::path& path, const option_Ty& options,
                            const HttpOutcome* firstTry) {
    const long long tries = retryCount(options);
    for (long long attempt = 1; attempt <= tries; ++attempt) {
        try {
            // Only attempt 1 may use the answer fetched beforehand; a retry needs a new request.
            // With 3 tries that is one early answer and at most two live fetches, with two waits
            // between them.
            tryOnce(url, path, attempt == 1 ? firstTry : nullptr);
            return {false};
        } catch (const HttpCancelled&) {
            // A cancel leaves at once, without a wait or another try.
            throw;
        } catch (const std::exception&) {
            if (attempt < tries) waitBeforeRetry(options);
        }
    }
    return {true};
}

DownloadResult downloadPicFile(const std::optional<std::string>& url, std::string_view fileName,
                               const option_Ty& options, const HttpOutcome* firstTry) {
    if (!url || url->empty()) return {true};
    try {
        return downloadFile(*url, removePicFile(fileName, options), options, firstTry);
    } catch (const HttpCancelled&) {
        throw;
    } catch (...) {
        // Used-up tries come back as a plain result and are not logged. What arrives here was
        // thrown outside them, for example when the folder cannot be created.
        logCaughtFailure(91, std::string(OTHER_ERROR) + ":" + *url);
        return {true};
    }
}

std::unique_ptr<HttpBatch> startImageFetches(const std::vector<std::string>& urls) {
    std::vector<HttpRequest> requests;
    requests.reserve(urls.size());
    for (const std::string& url : urls) requests.push_back(imageRequest(url));
    return httpClient().start(std::move(requests));
}

std::optional<ColourImage> imread(std::string_view fileName, const option_Ty& options) {
    const std::filesystem::path path = workPath(PIC_FOLDER, fileName);
    const long long tries = retryCount(options);
    for (long long attempt = 1; attempt <= tries; ++attempt) {
        try {
            return ColourImage::decode(readImageBytes(path));
        } catch (const std::exception&) {
            // The wait comes before the test for the last try, so 3 failed tries wait 3 times.
            waitBeforeRetry(options);
            if (attempt == tries) logCaughtFailure(91, PIC_READ_ERROR);
        }
    }
    return std::nullopt;
}

}  // namespace torineo
