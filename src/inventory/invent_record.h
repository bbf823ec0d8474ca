#pragma once
// One listing of the marketplace's listing report, as loaded and as the
// status check leaves it. A report may hold a million listings, so the record
// is packed: about 90 bytes, where plain strings and optionals took 264.

#include <optional>
#include <string>
#include <string_view>

#include "inventory/packed_fields.h"

namespace torineo {

// A report value: an integer when the report held digits only, else the text
// as it was; in nine bytes, the text on the heap.
class ReportValue {
public:
    ReportValue() : ReportValue(0LL) {}
    ReportValue(long long number);
    ReportValue(std::string text);
    ReportValue(const char* text) : ReportValue(std::string(text)) {}
    ReportValue(const ReportValue& other);
    ReportValue(ReportValue&& other) noexcept;
    ReportValue& operator=(const ReportValue& other);
    ReportValue& operator=(ReportValue&& other) noexcept;
    ~ReportValue();

    // The integer; nothing for a text.
    std::optional<long long> number() const;
    // The value as written to files and shown in the window.
    std::string text() const;

    friend bool operator==(const ReportValue& a, const ReportValue& b) {
        return a.number() == b.number() && a.text() == b.text();
    }

private:
    void release();

    unsigned char bytes_[sizeof(long long)]{};  // the integer, or the address of the text
    bool isText_ = false;
};

inline constexpr std::string_view RESULT_UPDATE = "Update";
inline constexpr std::string_view RESULT_DELETE = "Delete";

// The outcome of the status check: "Update", "Delete" or absent, in one byte.
class ListingResult {
public:
    ListingResult() = default;
    ListingResult(std::nullopt_t) {}
    // Throws for any other word.
    ListingResult(std::string_view word) { *this = word; }
    ListingResult& operator=(std::string_view word);
    ListingResult& operator=(std::nullopt_t) {
        reset();
        return *this;
    }

    void reset() { word_ = Word::None; }
    explicit operator bool() const { return word_ != Word::None; }
    std::optional<std::string_view> word() const;
    operator std::optional<std::string>() const;

    friend bool operator==(ListingResult a, std::string_view word) { return a.word() == word; }
    friend bool operator==(ListingResult a, const std::optional<std::string>& word) {
        return std::optional<std::string>(a) == word;
    }

private:
    enum class Word : unsigned char { None, Update, Delete };
    Word word_ = Word::None;
};

struct inventURL_Ty {
    PackedOptional<int> status;  // reason code of the check; 10 for a restock
    // A SKU of the program's own making ("ANY_" and an auction ID) and an
    // ASIN fit in place.
    InlineText<24> sku;
    InlineText<16> asin;
    ReportValue price;  // the report's price; the selling price after a check
    ReportValue entry;  // quantity; 1 after a restock
    PackedOptional<long long> daysToShip;
    ListingResult result;
    OptionalText remark;
    // The auction price the last check found: the base of the restock's prices.
    PackedOptional<long long> auctionPrice;
};

// The value as written to files and shown in the window.
inline std::string reportValueText(const ReportValue& value) { return value.text(); }

// The auction ID of a SKU: the text after its last "_" (empty when the SKU
// ends with "_"); nothing for a SKU without "_".
std::optional<std::string> getAuctionIdToSku(std::string_view sku);

}  // namespace torineo
