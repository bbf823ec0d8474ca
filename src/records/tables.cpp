/*
 * Keeps an ordered list and a hashed set of the same IDs in step, so every change here touches
 * both.
 */
#include "records/tables.h"

#include "core/failure.h"

namespace torineo {

namespace {
void requireRow(std::size_t row, std::size_t size) {
    if (row >= size) raiseFailure("row " + std::to_string(row) + " is outside a table of " + std::to_string(size));
}
}  // namespace

bool DistTable::add(const std::string& id) {
    if (!set_.insert(id).second) return false;
    list_.push_back(id);
    return true;
}

void DistTable::replace(std::size_t row, const std::string& id) {
    requireRow(row, list_.size());
    // Putting back the ID that `row` already holds throws too, since the set still contains it
    // here.
    if (set_.contains(id)) raiseFailure("the ID " + id + " is already in the table");
    set_.erase(list_[row]);
    set_.insert(id);
    list_[row] = id;
}

void DistTable::removeRow(std::size_t row) {
    requireRow(row, list_.size());
    // Must precede the list erase, after which `row` no longer names this ID.
    set_.erase(list_[row]);
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(row));
}

void DistTable::clear() {
    list_.clear();
    set_.clear();
}

}  // namespace torineo
