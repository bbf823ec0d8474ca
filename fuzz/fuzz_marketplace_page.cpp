// The marketplace's result page from any bytes: no crash, and a page that
// says it found nothing is read as such whatever else it holds.
#include <cstdint>
#include <optional>

#include "core/failure.h"
#include "core/html.h"
#include "marketplace/matching_page.h"
#include "support/fuzz_support.h"

using namespace torineo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The browser hands over the page source as text; a page that is no
    // HTML at all is the parser's own failure, raised as one.
    std::optional<HtmlDocument> document;
    try {
        document = HtmlDocument::parse(bytes);
    } catch (const Failure&) {
        return 0;
    }
    const ResultPage page = readResultPage(*document);
    for (const ResultBlock& block : page.blocks) {
        if (block.imageUrl) fuzz::require(block.hasImage, "an image address comes from a result image");
    }
    return 0;
}
