// Reading back the auction intermediate file when a run is resumed: the CSV
// records of every saved item. Arguments: the items in the file.

#include <benchmark/benchmark.h>

#include "runfiles/csv_records.h"
#include "runfiles/temp_rows.h"

namespace torineo {
namespace {

void BM_ReadAuctionIntermediateFile(benchmark::State& state) {
    searchResult_Ty item;
    item.yahooName = "ノートパソコン \"限定\", 付属品あり";
    item.yahooDesItem = "動作確認済みです。\n目立った傷はありません。";
    item.yahooUrl = "https://page.auctions.yahoo.co.jp/jp/auction/x1000";
    item.yahooPicUrl = "https://auctions.c.yimg.jp/images.auctions.yahoo.co.jp/image/dr000/x1000.jpg";
    item.yahooAuctionId = "x1000";
    item.yahooCondition = 2;
    std::string file;
    for (long long i = 0; i < state.range(0); ++i) file += tempYahooRow(item);

    for (auto _ : state) benchmark::DoNotOptimize(readCsvRecords(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadAuctionIntermediateFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torineo
