// The inventory check's journal: one listing appended (put on the disk) after
// many, which must cost the same however many came before, and the journal
// read back when a check is taken up. Arguments: the listings already there.

#include <benchmark/benchmark.h>

#include "inventory/check_journal.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

inventURL_Ty decidedListing(long long n) {
    return {13,
            "ANY_x" + std::to_string(n),
            "B0" + std::to_string(n),
            1230LL,
            1LL,
            std::nullopt,
            RESULT_DELETE,
            std::string("該当する商品が無い為にヤフオク商品情報が取得できませんでした。"),
            1000LL};
}

KeptCheck keptOf(long long listings) {
    KeptCheck kept{{"/data/出品レポート.txt", "0badf00d-1200000"}, static_cast<std::size_t>(listings) * 2, {}, 0};
    for (long long n = 0; n < listings; ++n) kept.decided.push_back(decidedListing(n));
    return kept;
}

void BM_AppendOneListing(benchmark::State& state) {
    const test::TempWorkDir work;
    const KeptCheck kept = keptOf(state.range(0));
    CheckJournal journal(kept);
    std::size_t index = kept.decided.size();
    for (auto _ : state) {
        if (!journal.append(index, decidedListing(static_cast<long long>(index)))) state.SkipWithError("append");
        ++index;
    }
}
BENCHMARK(BM_AppendOneListing)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ReadJournal(benchmark::State& state) {
    const test::TempWorkDir work;
    const CheckJournal journal(keptOf(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(readCheckJournal());
}
BENCHMARK(BM_ReadJournal)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torineo
