#pragma once
// The prices an auction's item page shows in its price block: each a label,
// a value and a tax note, paired by position.

#include <optional>

#include "core/html.h"

namespace torineo {

struct AuctionPrices {
    std::optional<long long> current;  // "現在"
    std::optional<long long> buyNow;   // "即決" or "価格"
    // The larger of the two where both are shown, else the one shown.
    std::optional<long long> auctionPrice() const;
};

// Throws when a label has no value or tax note, or an amount is no integer.
AuctionPrices readAuctionPrices(const HtmlElement& priceBlock);

// The amount of one price: the value up to its first bracket, without "," and
// "円", plus the tax of the note; a note "税込 X" gives X, the price with tax,
// itself, and a bare "税込" the value. Throws when either is no integer or
// the sum does not fit in 64 bits.
long long priceAmount(const std::string& valueText, const std::string& taxNoteText);

}  // namespace torineo
