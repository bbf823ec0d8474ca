#pragma once
// The two shapes of keyword and ID table. A list table is its entries in
// file order. An ID table keeps a hashed set beside its list so that presence
// tests stay fast on large tables; the class keeps both holding the same texts.

#include <string>
#include <unordered_set>
#include <vector>

namespace torineo {

using ListTable = std::vector<std::string>;

class DistTable {
public:
    // The entries in file order: what the editor shows and what gets saved.
    const std::vector<std::string>& entries() const { return list_; }
    bool contains(const std::string& id) const { return set_.contains(id); }
    // Appends an ID that is not yet present; false when it already was.
    bool add(const std::string& id);
    // Puts `id`, which must not be present, in place of the entry at `row`.
    // Throws for a present ID or a row outside the table.
    void replace(std::size_t row, const std::string& id);
    // Throws for a row outside the table.
    void removeRow(std::size_t row);
    void clear();

private:
    std::vector<std::string> list_;
    std::unordered_set<std::string> set_;
};

}  // namespace torineo
