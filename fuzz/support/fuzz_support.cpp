/*
 * Gives the fuzz targets one working folder, built on first use, a check that aborts the process,
 * and a cutter that makes several texts out of one input.
 */
#include "support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace torineo::fuzz {

namespace {

constexpr std::string_view SEPARATOR = "\n=====\n";

}  // namespace

FuzzWorkDir::FuzzWorkDir() = default;

FuzzWorkDir& FuzzWorkDir::instance() {
    static FuzzWorkDir work;
    return work;
}

void FuzzWorkDir::fresh() {
    for (const auto& entry : std::filesystem::directory_iterator(work_.path())) {
        std::filesystem::remove_all(entry.path());
    }
    ui_.ui.shown.clear();
    ui_.ui.progressSteps.clear();
}

void require(bool holds, std::string_view property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()), property.data());
    std::abort();
}

// Returns exactly `count` pieces. With 3, an input holding "a", a separator and "b" gives "a", "b"
// and ""; with 2, the second piece keeps any further separators uncut.
std::vector<std::string> piecesOf(std::string_view data, std::size_t count) {
    std::vector<std::string> pieces;
    while (pieces.size() + 1 < count) {
        const std::size_t at = data.find(SEPARATOR);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(data.substr(0, at));
        data.remove_prefix(at + SEPARATOR.size());
    }
    pieces.emplace_back(data);
    pieces.resize(count);
    return pieces;
}

}  // namespace torineo::fuzz
