#pragma once
// The result images of a marketplace page, fetched ahead of their rating:
// those of a search's first page from the moment the page is there while it
// settles after the click, the rest all at once when the rating starts.
// Fetches still running when the pause ends go on; the rating waits for each
// image when it comes to its block. Each block's fetch is the first try of
// its download.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/http.h"
#include "marketplace/marketplace_search.h"
#include "marketplace/matching_page.h"

namespace torineo {

// Fetches started while a result page settled: the request of each block
// that shows an image, by its address.
struct SettledImages {
    std::unique_ptr<HttpBatch> batch;
    std::multimap<std::string, std::size_t> requestByUrl;
};

// Whether the block's image is downloaded and rated.
bool takesImage(const ResultBlock& block);

// Starts the images of the search's result page into `images` (emptied
// first) and carries them on up to the end of the pause.
WhileSettling fetchImagesWhileSettling(SettledImages& images);

// The first try of every image the blocks take: taken over from `settled`
// where it holds the block's address, the rest started at once.
class ResultImages {
public:
    ResultImages(const std::vector<ResultBlock>& blocks, SettledImages& settled);
    // The first try of the block's image, waited for; nothing for a block
    // whose image is not taken. Once per block.
    std::optional<HttpOutcome> take(std::size_t block);

private:
    std::unique_ptr<HttpBatch> settled_;
    std::unique_ptr<HttpBatch> started_;
    // Per block: its batch and the request there, or none.
    std::vector<std::pair<HttpBatch*, std::size_t>> requestOf_;
};

}  // namespace torineo
