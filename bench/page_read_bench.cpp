// Reading one auction result page as the collection does: decoding the
// Shift_JIS bytes, parsing the markup and finding the entries. Arguments:
// the entries on the page.

#include <benchmark/benchmark.h>

#include <deque>

#include "core/html.h"
#include "core/text_codec.h"
#include "sites/auction_site_pages.h"

namespace torineo {
namespace {

void BM_ReadResultPage(benchmark::State& state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const test::AuctionSeller seller{.id = "yamada"};
    std::deque<test::AuctionItem> items;
    test::auction_pages::ResultList list{
        .items = {}, .heading = "ノートパソコン", .total = static_cast<long long>(entries)};
    for (std::size_t i = 0; i < entries; ++i) {
        items.push_back({.auctionId = "x" + std::to_string(1000 + i), .sellerId = seller.id});
        list.items.push_back(&items.back());
    }
    const test::auction_pages::SiteLinks links{"http://127.0.0.1:1", "http://127.0.0.1:2"};
    const std::string page =
        *encodeCp932(test::auction_pages::resultsPage(list, &seller, test::PageEncoding::ShiftJis, links));

    for (auto _ : state) {
        const HtmlDocument document = HtmlDocument::parsePage(page);
        benchmark::DoNotOptimize(document.every(HtmlQuery("li").classNamed("Product")));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ReadResultPage)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torineo
