/*
 * Starts the image downloads of a result page early and hands each block the first try of its own
 * image. The settling callback leaves a batch and a map from address to request in a
 * SettledImages. The ResultImages constructor takes that batch over, pairs its requests with the
 * blocks and starts a second batch for what is left.
 */
#include "marketplace/result_images.h"

#include "marketplace/image_files.h"

namespace torineo {

bool takesImage(const ResultBlock& block) {
    return !block.sponsored && block.hasImage && block.imageUrl && !block.imageUrl->empty();
}

WhileSettling fetchImagesWhileSettling(SettledImages& images) {
    return [&images](const HtmlDocument& page, std::chrono::steady_clock::time_point settled) {
        images = {};
        const ResultPage result = readResultPage(page);
        // Neither blocks nor the no-results text: still the page the search started from.
        if (result.blocks.empty()) return result.noResults;
        // A page that came after the pause: the rating fetches its images.
        if (std::chrono::steady_clock::now() >= settled) return true;
        std::vector<std::string> urls;
        for (const ResultBlock& block : result.blocks) {
            if (takesImage(block)) urls.push_back(*block.imageUrl);
        }
        images.batch = startImageFetches(urls);
        // Keeps one entry per request, so two blocks that show the same address have two entries.
        for (std::size_t i = 0; i < urls.size(); ++i) images.requestByUrl.emplace(urls[i], i);
        images.batch->waitUntil(settled);
        return true;
    };
}

ResultImages::ResultImages(const std::vector<ResultBlock>& blocks, SettledImages& settled)
    : settled_(std::move(settled.batch)), requestOf_(blocks.size(), {nullptr, 0}) {
    std::vector<std::string> urls;
    std::vector<std::size_t> startedFor;
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        if (!takesImage(blocks[j])) continue;
        if (const auto found = settled.requestByUrl.find(*blocks[j].imageUrl); found != settled.requestByUrl.end()) {
            requestOf_[j] = {settled_.get(), found->second};
            // The request now belongs to this block alone; a later block with the same address
            // finds the next entry or starts its own fetch.
            settled.requestByUrl.erase(found);
            continue;
        }
        urls.push_back(*blocks[j].imageUrl);
        startedFor.push_back(j);
    }
    settled.requestByUrl.clear();
    started_ = startImageFetches(urls);
    for (std::size_t i = 0; i < startedFor.size(); ++i) requestOf_[startedFor[i]] = {started_.get(), i};
}

std::optional<HttpOutcome> ResultImages::take(std::size_t block) {
    // at() throws for an index past the blocks, which keeps the unchecked write below in range.
    const auto [batch, request] = requestOf_.at(block);
    if (batch == nullptr) return std::nullopt;
    requestOf_[block] = {nullptr, 0};
    return batch->take(request);
}

}  // namespace torineo
