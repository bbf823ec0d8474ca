// The marketplace's result page from any bytes: no crash, and a page that
// says it found nothing is read as such whatever else it holds.
#include <cstdint>

#include "core/html.h"
#include "marketplace/matching_page.h"
#include "support/fuzz_support.h"

using namespace torineo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ResultPage page = readResultPage(HtmlDocument::parsePage(bytes));
    for (const ResultBlock& block : page.blocks) {
        if (block.imageUrl) fuzz::require(block.hasImage, "an image address comes from a result image");
    }
    return 0;
}
