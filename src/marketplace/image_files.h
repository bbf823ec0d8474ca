#pragma once
// The two image files of the matching loop in "picFolder": the auction
// item's main image and the marketplace result image being compared.
// Downloads and reads are tried networkErrRetryCount times, with a wait of
// networkErrRetryTime seconds between tries.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http.h"
#include "marketplace/image_match.h"
#include "records/option_record.h"

namespace torineo {

// Fixed names whatever the format: images are decoded by their content.
inline constexpr std::string_view YAHOO_PIC_NAME = "Yahoo.jpg";
inline constexpr std::string_view AMAZON_PIC_NAME = "Amazon.jpg";
inline constexpr std::string_view PIC_READ_ERROR = "画像ファイル読み込みエラー";

struct [[nodiscard]] DownloadResult {
    bool failed = false;
};

// Fetches the image into "picFolder/<fileName>". An absent or empty address
// fails at once without a log entry; an unexpected failure is logged with
// code 91 and the address. `firstTry`, when given, is the answer of a fetch
// made beforehand, taken as the first try. A cancel confirmed during a fetch
// throws HttpCancelled. Tries and the wait between them are the options' network retry.
DownloadResult downloadPicFile(const std::optional<std::string>& url, std::string_view fileName,
                               const option_Ty& options, const HttpOutcome* firstTry = nullptr);

// The path of "picFolder/<fileName>", with the folder made and an earlier
// file of that name removed (tried twice, the options' retry wait apart).
// Gives the path even when the old file stays.
std::filesystem::path removePicFile(std::string_view fileName, const option_Ty& options);

// Removes "picFolder" with whatever it holds. The pictures are scratch copies
// that the next matching writes anew, so a folder that cannot go costs a log
// entry only.
void removePictureFolder();

// Writes the whole body of `url` to `path`. A try fails on a transport
// failure, an answer other than 2xx, one above the image size cap or a write
// that does not go through.
DownloadResult downloadFile(const std::string& url, const std::filesystem::path& path, const option_Ty& options,
                            const HttpOutcome* firstTry = nullptr);

// Starts the first try of every image at once, in the order given (the
// addresses of one result page).
std::unique_ptr<HttpBatch> startImageFetches(const std::vector<std::string>& urls);

// Decodes "picFolder/<fileName>" as a colour image. Bytes that are no image
// give nothing at once; a file that is missing or empty is tried again after
// a wait, and after the last try logs code 91 "画像ファイル読み込みエラー".
std::optional<ColourImage> imread(std::string_view fileName, const option_Ty& options);

}  // namespace torineo
