#pragma once
// One listing of the marketplace's listing report, as loaded and as the
// status check leaves it.

#include <optional>
#include <string>
#include <variant>

namespace torineo {

// A report value: an integer when the report held digits only, else the text as it was.
using ReportValue = std::variant<long long, std::string>;

inline constexpr std::string_view RESULT_UPDATE = "Update";
inline constexpr std::string_view RESULT_DELETE = "Delete";

struct inventURL_Ty {
    std::optional<int> status;  // reason code of the check; 10 for a restock
    std::string sku;
    std::string asin;
    ReportValue price;  // the report's price; the selling price after a check
    ReportValue entry;  // quantity; 1 after a restock
    std::optional<long long> daysToShip;
    std::optional<std::string> result;  // "Update", "Delete" or absent
    std::optional<std::string> remark;
    // The auction price the last check found: the base of the restock's prices.
    std::optional<long long> auctionPrice;
};

// The value as written to files and shown in the window.
std::string reportValueText(const ReportValue& value);

// The auction ID of a SKU: the text after its last "_" (empty when the SKU
// ends with "_"); nothing for a SKU without "_".
std::optional<std::string> getAuctionIdToSku(const std::string& sku);

}  // namespace torineo
