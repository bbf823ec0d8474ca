#pragma once
// The result images of a marketplace page, fetched ahead of their rating:
// those of a search's first page while the page settles after the click, the
// rest all at once when the rating starts. Each block's fetch is the first
// try of its download.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/http.h"
#include "marketplace/marketplace_search.h"
#include "marketplace/matching_page.h"

namespace torineo {

// Answers fetched while a result page settled, by image address (one entry per block that shows it).
using SettledImages = std::multimap<std::string, HttpOutcome>;

// Whether the block's image is downloaded and rated.
bool takesImage(const ResultBlock& block);

// Fetches the images of the search's result page into `images` (emptied
// first), up to the end of the pause; what is still loading then is left to
// the rating.
WhileSettling fetchImagesWhileSettling(SettledImages& images);

// The first try of every image the blocks take, by block: taken from
// `settled` where it holds the block's address, the rest fetched at once now.
std::vector<std::optional<HttpOutcome>> prefetchBlockImages(const std::vector<ResultBlock>& blocks,
                                                            SettledImages& settled);

}  // namespace torineo
