/*
 * Holds a grid of strings in memory and serves it through the ViewerRows interface, working the
 * counts out from the stored grid at each call.
 */
#pragma once
// A viewer's rows given whole, as a window test hands them over.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "windows/viewer_window.h"

namespace torineo::test {

class FixedViewerRows final : public ViewerRows {
public:
    explicit FixedViewerRows(std::vector<std::vector<std::string>> rows) : rows_(std::move(rows)) {}

    std::size_t rowCount() const override { return rows_.size(); }
    // Rows may differ in length: rows of 2 and 4 cells give 4, and no rows give 0.
    std::size_t columnCount() const override {
        std::size_t widest = 0;
        for (const auto& row : rows_) widest = std::max(widest, row.size());
        return widest;
    }
    // The row comes back unpadded, so it can be shorter than columnCount(); an index past the end
    // throws std::out_of_range.
    std::vector<std::string> row(std::size_t index) const override { return rows_.at(index); }

private:
    std::vector<std::vector<std::string>> rows_;
};

inline std::unique_ptr<const ViewerRows> fixedRows(std::vector<std::vector<std::string>> rows) {
    return std::make_unique<FixedViewerRows>(std::move(rows));
}

}  // namespace torineo::test
