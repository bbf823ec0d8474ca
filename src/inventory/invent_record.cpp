/*
 * Implements the packed values of a listing and the reading of an auction ID from its SKU. A
 * ReportValue keeps either an integer or the address of a heap text in the same bytes, and its
 * flag decides how they are read and whether release deletes a text. A ListingResult turns its two
 * words into a one-byte code and back.
 */
#include "inventory/invent_record.h"

#include "core/failure.h"

namespace torineo {

ReportValue::ReportValue(long long number) { std::memcpy(bytes_, &number, sizeof number); }

ReportValue::ReportValue(std::string text) : isText_(true) {
    packed::storeText(bytes_, new std::string(std::move(text)));
}

ReportValue::ReportValue(const ReportValue& other) : isText_(other.isText_) {
    if (isText_) {
        // Each value owns its text, so a copy needs a string of its own; copying the address would
        // delete it twice.
        packed::storeText(bytes_, new std::string(*packed::loadText(other.bytes_)));
    } else {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    }
}

ReportValue::ReportValue(ReportValue&& other) noexcept : isText_(other.isText_) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    // The text now belongs to this value; the cleared flag keeps the other's destructor from
    // deleting it.
    other.isText_ = false;
}

ReportValue& ReportValue::operator=(const ReportValue& other) {
    // The copy is complete before the old value is released, so a failed allocation leaves this
    // value unchanged.
    if (this != &other) *this = ReportValue(other);
    return *this;
}

ReportValue& ReportValue::operator=(ReportValue&& other) noexcept {
    if (this != &other) {
        release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        isText_ = other.isText_;
        other.isText_ = false;
    }
    return *this;
}

ReportValue::~ReportValue() { release(); }

void ReportValue::release() {
    if (isText_) delete packed::loadText(bytes_);
    isText_ = false;
}

std::optional<long long> ReportValue::number() const {
    if (isText_) return std::nullopt;
    long long number = 0;
    std::memcpy(&number, bytes_, sizeof number);
    return number;
}

std::string ReportValue::text() const {
    if (isText_) return *packed::loadText(bytes_);
    return std::to_string(*number());
}

ListingResult& ListingResult::operator=(std::string_view word) {
    if (word == RESULT_UPDATE) {
        word_ = Word::Update;
    } else if (word == RESULT_DELETE) {
        word_ = Word::Delete;
    } else {
        // Thrown before the code changes, so the former result stays; the journal's parser relies
        // on this to refuse a spoilt word.
        raiseFailure("a listing's result is \"Update\" or \"Delete\", not \"" + std::string(word) + "\"");
    }
    return *this;
}

std::optional<std::string_view> ListingResult::word() const {
    switch (word_) {
        case Word::Update:
            return RESULT_UPDATE;
        case Word::Delete:
            return RESULT_DELETE;
        case Word::None:
            break;
    }
    return std::nullopt;
}

ListingResult::operator std::optional<std::string>() const {
    if (const std::optional<std::string_view> text = word()) return std::string(*text);
    return std::nullopt;
}

std::optional<std::string> getAuctionIdToSku(std::string_view sku) {
    // The last "_" counts: "A_B_x1" gives "x1".
    const std::size_t separator = sku.rfind('_');
    if (separator == std::string_view::npos) return std::nullopt;
    return std::string(sku.substr(separator + 1));
}

}  // namespace torineo
