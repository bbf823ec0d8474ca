#include "inventory/auction_price.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "auction/page_text.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/trim.h"

namespace torineo {

namespace {

constexpr std::string_view LABEL_CLASS = "gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB";
constexpr std::string_view VALUE_CLASS = "sc-1f0603b0-1 eNGAca";
constexpr std::string_view TAX_NOTE_CLASS = "gv-u-fontSize12--s5WnvVgDScOXPWU7Mgqd";

constexpr std::string_view CURRENT_LABEL = "現在";
constexpr std::array<std::string_view, 2> BUY_NOW_LABELS = {"即決", "価格"};

constexpr std::array<std::string_view, 2> TAX_INCLUDED_MARKS = {"（税込", "(税込"};
constexpr std::array<std::string_view, 2> TAX_MARKS = {"（税", "(税"};
constexpr std::array<std::string_view, 4> AMOUNT_NOISE = {",", "円", "）", ")"};

std::string cutBefore(std::string text, std::string_view mark) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.erase(at);
    return text;
}

std::string withoutAll(std::string text, std::initializer_list<std::string_view> marks) {
    for (const std::string_view mark : marks) text = replaceAll(text, mark, "");
    return text;
}

// The digits of a tax note once its marks are gone; nothing when none are left.
std::optional<long long> amountOf(const std::string& text) {
    const std::string digits =
        trimBlanks(withoutAll(text, {AMOUNT_NOISE[0], AMOUNT_NOISE[1], AMOUNT_NOISE[2], AMOUNT_NOISE[3]}));
    if (digits.empty()) return std::nullopt;
    return toInteger(digits);
}

}  // namespace

std::optional<long long> AuctionPrices::auctionPrice() const {
    if (current && buyNow) return std::max(*current, *buyNow);
    return current ? current : buyNow;
}

long long priceAmount(const std::string& valueText, const std::string& taxNoteText) {
    // A note in half-width brackets inside the value's cell is cut off like one in full-width brackets.
    const std::string value = cutBefore(cutBefore(trimBlanks(valueText), "（"), "(");
    const long long base = toInteger(trimBlanks(withoutAll(value, {",", "円"})));

    const std::string note = trimBlanks(taxNoteText);
    for (const std::string_view mark : TAX_INCLUDED_MARKS) {
        // "税込 1,100 円" is the price with tax already: adding it to the value would count the price twice.
        // A bare "（税込）" says only that the value holds the tax.
        if (note.starts_with(mark)) return amountOf(note.substr(mark.size())).value_or(base);
    }
    const long long tax = amountOf(withoutAll(note, {TAX_MARKS[0], TAX_MARKS[1]})).value_or(0);
    long long amount = 0;
    if (__builtin_add_overflow(base, tax, &amount))
        raiseFailure("the price " + valueText + " with its tax is out of range");
    return amount;
}

AuctionPrices readAuctionPrices(const HtmlElement& priceBlock) {
    const auto labels = priceBlock.every(HtmlQuery("dt").classContains(std::string(LABEL_CLASS)));
    const auto values = priceBlock.every(HtmlQuery("dd").classEquals(std::string(VALUE_CLASS)));
    const auto taxNotes = priceBlock.every(HtmlQuery("span").classContains(std::string(TAX_NOTE_CLASS)));
    AuctionPrices prices;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string label = trimBlanks(labels[i].text());
        const bool current = label == CURRENT_LABEL;
        const bool buyNow = std::find(BUY_NOW_LABELS.begin(), BUY_NOW_LABELS.end(), label) != BUY_NOW_LABELS.end();
        if (!current && !buyNow) continue;
        const long long amount = priceAmount(values.at(i).text(), taxNotes.at(i).text());
        (current ? prices.current : prices.buyNow) = amount;
    }
    return prices;
}

}  // namespace torineo
