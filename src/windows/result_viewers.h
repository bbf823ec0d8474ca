#pragma once
// The viewers of the files the tools write: search result, execution records,
// error log, upload files and price-rule files.

#include <string>

namespace torineo {

struct [[nodiscard]] ResultViewerResult {
    bool failed = false;
};

ResultViewerResult searchResultFram();
ResultViewerResult execResultFram();
// Fails only when the error log cannot be read; its other failures are logged
// and the caller goes on.
ResultViewerResult errorLogFram();
// `outKind` "New": the new-listing files; "Old": the stock update files.
ResultViewerResult advertAmazonFileFram(const std::string& outKind);
ResultViewerResult advertPriceFileFram();

}  // namespace torineo
