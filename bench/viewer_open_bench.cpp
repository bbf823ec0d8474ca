// Opening the search result file in its viewer ("検索結果ファイル") through
// the real windows under QT_QPA_PLATFORM=offscreen: a file of 50,000 rows
// (about 24 MB, UTF-8 with a byte-order mark, CR LF, 33 fields a row), and
// with --large also one of 500,000 rows. Each is opened once, from the call
// until the viewer waits for a button (then it is closed). Counters:
//   cpu_s         the process's CPU time
//   peak_above_mb the peak resident memory above the idle process before;
//                 idle is after a viewer of a few rows came and went, as in
//                 the program at its main window (fonts and windows loaded)
//   file_mb       the file's size
// Run by hand: build/bench/bench_viewer_open [--large]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ui.h"
#include "gui/qt_ui.h"
#include "gui/theme.h"
#include "gui/viewer_dialog.h"
#include "listing/listing_headers.h"
#include "support/work_dir.h"
#include "windows/result_viewers.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

const fs::path SEARCH_RESULT = fs::u8path("resultsFolder/検索結果.csv");
constexpr int WARM_UP_ROWS = 10;

// One row of about 480 bytes, as a search writes them: names, addresses,
// prices and a quoted title holding a comma.
void writeRow(std::ofstream& out, int row) {
    const std::string id = "x" + std::to_string(1000000000 + row);
    out << "山田商店," << id << ",\"ビンテージ カメラ レンズ, 美品 動作確認済み " << row << "\","
        << "https://page.auctions.example.jp/jp/auction/" << id << ","
        << "https://auctions.c.example.jp/images/" << id << "_1.jpg,,,,,,,," << 1000 + row % 9000 << ","
        << 5000 + row % 7000 << "," << 1000 + row % 9000 << ",800," << row % 40 << ",2日,東京都,中古,1~2日,"
        << "seller" << row % 500 << ",https://auctions.example.jp/seller/seller" << row % 500 << "," << 100 + row % 900
        << ",99.5,カメラ レンズ " << row % 100 << ",Vintage Camera Lens " << row
        << ",https://www.market.example.jp/dp/B0" << 10000000 + row << ",https://m.market.example.jp/images/I/"
        << 70000000 + row << ".jpg,0.93,画像一致 確認済み\r\n";
}

void writeSearchResult(int rows) {
    fs::create_directories(SEARCH_RESULT.parent_path());
    std::ofstream out(SEARCH_RESULT, std::ios::binary);
    out << "\xEF\xBB\xBF";
    bool first = true;
    for (std::string_view heading : searchResultHeaders()) {
        out << (first ? "" : ",") << heading;
        first = false;
    }
    out << "\r\n";
    for (int row = 0; row < rows; ++row) writeRow(out, row);
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return 0;
}

void BM_SearchResultViewer(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    test::TempWorkDir work;
    QtUi qtUi;
    setUi(&qtUi);
    int shownRows = -1;
    // Closes the viewer as soon as it waits for a button.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* viewer = qobject_cast<ViewerDialog*>(QApplication::activeModalWidget());
        if (viewer == nullptr || !viewer->waitingForCommand()) return;
        shownRows = viewer->findChild<QTableView*>("table")->model()->rowCount();
        viewer->close();
    });
    closer.start(0);
    writeSearchResult(WARM_UP_ROWS);
    if (searchResultFram().failed || shownRows != WARM_UP_ROWS) state.SkipWithError("the viewer did not open");
    closer.stop();
    writeSearchResult(rows);
    for (auto _ : state) {
        // The peak is counted from here: the resident memory now is the idle.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double idleMb = statusMb("VmRSS");
        const double cpuBefore = processCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        closer.start(0);
        const bool failed = searchResultFram().failed;
        closer.stop();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        state.counters["cpu_s"] = processCpuSeconds() - cpuBefore;
        state.counters["peak_above_mb"] = statusMb("VmHWM") - idleMb;
        if (failed || shownRows != rows) state.SkipWithError("the viewer did not show the file");
    }
    state.counters["file_mb"] = static_cast<double>(fs::file_size(SEARCH_RESULT)) / (1024.0 * 1024.0);
    setUi(nullptr);
}

}  // namespace
}  // namespace torineo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool large = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0) {
            large = true;
        } else {
            arguments.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    torineo::applyFramTheme(application);
    auto* bench = benchmark::RegisterBenchmark("BM_SearchResultViewer", torineo::BM_SearchResultViewer);
    bench->Arg(50'000);
    if (large) bench->Arg(500'000);
    bench->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
