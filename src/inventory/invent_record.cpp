#include "inventory/invent_record.h"

namespace torineo {

std::string reportValueText(const ReportValue& value) {
    if (const auto* number = std::get_if<long long>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

std::optional<std::string> getAuctionIdToSku(const std::string& sku) {
    const std::size_t separator = sku.rfind('_');
    if (separator == std::string::npos) return std::nullopt;
    return sku.substr(separator + 1);
}

}  // namespace torineo
