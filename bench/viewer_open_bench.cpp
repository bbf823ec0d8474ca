// Opening the search result file in its viewer ("検索結果ファイル") through
// the real windows under QT_QPA_PLATFORM=offscreen: a file of 50,000 rows
// (about 24 MB, UTF-8 with a byte-order mark, CR LF, 33 fields a row), and
// with --large also one of 500,000 rows; and the inventory result file in
// the inventory tool's viewer, 100,000 rows (about 9 MB, 8 fields a row).
// Each is opened once, from the call until the viewer waits for a button
// (then it is closed). Counters:
//   cpu_s         the process's CPU time
//   peak_above_mb the peak resident memory above the idle process before;
//                 idle is after a viewer of a few rows came and went, as in
//                 the program at its main window (fonts and windows loaded)
//   file_mb       the file's size
// Run by hand: build/bench/bench_viewer_open [--large] [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/ui.h"
#include "gui/invent_result_viewer_dialog.h"
#include "gui/qt_ui.h"
#include "gui/theme.h"
#include "gui/viewer_dialog.h"
#include "inventory/invent_result_viewer.h"
#include "listing/listing_headers.h"
#include "support/work_dir.h"
#include "windows/result_viewers.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

const fs::path SEARCH_RESULT = fs::u8path("resultsFolder/検索結果.csv");
const fs::path INVENT_RESULT = fs::u8path("resultsFolder/在庫管理結果.csv");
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

// One row as a check writes them: a quoted price, a reason for deleting.
void writeInventResult(int rows) {
    fs::create_directories(INVENT_RESULT.parent_path());
    std::ofstream out(INVENT_RESULT, std::ios::binary);
    out << "status,出品者SKU,ASIN,価格,数量,発送までの日数,結果,備考\r\n";
    for (int row = 0; row < rows; ++row) {
        out << 11 + row % 3 << ",ANY_x" << 1000000000 + row << ",B0" << 10000000 + row << ",\"1," << 100 + row % 900
            << "\"," << row % 2 << "," << 1 + row % 7 << ",Delete,オークションが終了しています\r\n";
    }
}

// Opens a viewer with `open` once per iteration and closes it as soon as
// `waitingRows` finds it waiting for a button, giving the rows its table has.
void measureViewer(benchmark::State& state, const fs::path& file, const std::function<void(int rows)>& write,
                   const std::function<bool()>& open, const std::function<int(QWidget& modal)>& waitingRows) {
    const int rows = static_cast<int>(state.range(0));
    test::TempWorkDir work;
    QtUi qtUi;
    setUi(&qtUi);
    int shownRows = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        const int waiting = waitingRows(*modal);
        if (waiting < 0) return;
        shownRows = waiting;
        modal->close();
    });
    closer.start(0);
    write(WARM_UP_ROWS);
    if (!open() || shownRows != WARM_UP_ROWS) state.SkipWithError("the viewer did not open");
    closer.stop();
    write(rows);
    for (auto _ : state) {
        // The peak is counted from here: the resident memory now is the idle.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double idleMb = statusMb("VmRSS");
        const double cpuBefore = processCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        closer.start(0);
        const bool opened = open();
        closer.stop();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        state.counters["cpu_s"] = processCpuSeconds() - cpuBefore;
        state.counters["peak_above_mb"] = statusMb("VmHWM") - idleMb;
        if (!opened || shownRows != rows) state.SkipWithError("the viewer did not show the file");
    }
    state.counters["file_mb"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    setUi(nullptr);
}

void BM_SearchResultViewer(benchmark::State& state) {
    measureViewer(
        state, SEARCH_RESULT, writeSearchResult, [] { return !searchResultFram().failed; },
        [](QWidget& modal) {
            auto* viewer = qobject_cast<ViewerDialog*>(&modal);
            if (viewer == nullptr || !viewer->waitingForCommand()) return -1;
            return viewer->findChild<QTableView*>("table")->model()->rowCount();
        });
}

// The viewer logs what it cannot show and gives nothing back: a viewer
// that did not open shows no rows.
void BM_InventResultViewer(benchmark::State& state) {
    measureViewer(
        state, INVENT_RESULT, writeInventResult,
        [] {
            resultInventFram();
            return true;
        },
        [](QWidget& modal) {
            auto* viewer = qobject_cast<InventResultViewerDialog*>(&modal);
            if (viewer == nullptr || !viewer->waitingForCommand()) return -1;
            return viewer->findChild<QTableView*>("resultTable")->model()->rowCount();
        });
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
    benchmark::RegisterBenchmark("BM_InventResultViewer", torineo::BM_InventResultViewer)
        ->Arg(100'000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
