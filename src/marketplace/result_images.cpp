#include "marketplace/result_images.h"

#include <exception>

#include "marketplace/image_files.h"

namespace torineo {

namespace {

bool cutShort(const HttpOutcome& outcome) {
    if (!outcome.failed) return false;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const HttpCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool takesImage(const ResultBlock& block) {
    return !block.sponsored && block.hasImage && block.imageUrl && !block.imageUrl->empty();
}

WhileSettling fetchImagesWhileSettling(SettledImages& images) {
    return [&images](const HtmlDocument& page, std::chrono::steady_clock::time_point settled) {
        images.clear();
        const ResultPage result = readResultPage(page);
        // Neither blocks nor the no-results text: still the page the search started from.
        if (result.blocks.empty()) return result.noResults;
        // A page that came after the pause: the rating fetches its images.
        if (std::chrono::steady_clock::now() >= settled) return true;
        std::vector<std::string> urls;
        for (const ResultBlock& block : result.blocks) {
            if (takesImage(block)) urls.push_back(*block.imageUrl);
        }
        std::vector<HttpOutcome> fetched = prefetchImagesUntil(urls, settled);
        for (std::size_t i = 0; i < urls.size(); ++i) {
            if (!cutShort(fetched[i])) images.emplace(urls[i], std::move(fetched[i]));
        }
        return true;
    };
}

std::vector<std::optional<HttpOutcome>> prefetchBlockImages(const std::vector<ResultBlock>& blocks,
                                                            SettledImages& settled) {
    std::vector<std::optional<HttpOutcome>> byBlock(blocks.size());
    std::vector<std::string> urls;
    std::vector<std::size_t> fetchedFor;
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        if (!takesImage(blocks[j])) continue;
        if (const auto found = settled.find(*blocks[j].imageUrl); found != settled.end()) {
            byBlock[j] = std::move(found->second);
            settled.erase(found);
            continue;
        }
        urls.push_back(*blocks[j].imageUrl);
        fetchedFor.push_back(j);
    }
    std::vector<HttpOutcome> fetched = prefetchImages(urls);
    for (std::size_t i = 0; i < fetched.size(); ++i) byBlock[fetchedFor[i]] = std::move(fetched[i]);
    return byBlock;
}

}  // namespace torineo
