// The listing report as "読込" reads it, from any bytes: its listings or a
// logged failure that leaves the listings loaded before, never a crash. A
// well-formed report made from the same bytes, its numbers as long as they
// come, always loads, each number an integer where it fits and text where not.
#include <charconv>
#include <cstdint>

#include "inventory/invent_run.h"
#include "support/fuzz_support.h"

using namespace torineo;

namespace {

// A report of one listing per 8 input bytes: SKU and ASIN of letters, price
// and quantity of digits, as many as the bytes say (up to 40).
std::string wellFormedReport(std::string_view data) {
    std::string report = "出品者SKU\tASIN\t価格\t数量\r\n";
    for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[at + i]); };
        const auto digits = [&](std::size_t i) {
            std::string number(1 + byte(i) % 40, '0');
            for (std::size_t d = 0; d < number.size(); ++d) number[d] = static_cast<char>('0' + (byte(i) + d * 7) % 10);
            return number;
        };
        report += "ANY_x" + std::to_string(byte(0)) + "\tB" + std::string(1 + byte(1) % 9, 'A') + "\t" + digits(2) +
                  "\t" + digits(3) + (byte(4) % 2 ? "\r\n" : "\n");
    }
    return report;
}

bool holdsTheNumber(const ReportValue& value) {
    const std::string text = reportValueText(value);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const bool fits = error == std::errc{} && end == text.data() + text.size();
    return fits == value.number().has_value();
}

InventLoadResult loadBytes(InventRun& run, const std::string& bytes) {
    test::writeFileBytes("report.txt", bytes);
    dynamic_cast<test::ScriptedUi&>(torineo::ui()).chosenFiles = {
        (fuzz::FuzzWorkDir::instance().path() / "report.txt").generic_string()};
    std::string folder = "./";
    return run.loadReport(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkDir& work = fuzz::FuzzWorkDir::instance();
    work.fresh();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    InventRun run;
    const std::string kept = "出品者SKU\tASIN\t価格\t数量\nANY_x1\tB1\t100\t0\n";
    fuzz::require(loadBytes(run, kept).loaded, "a plain report loads");
    const InventLoadResult any = loadBytes(run, std::string(bytes));
    fuzz::require(any.loaded != any.failed, "a load either takes the listings or fails");
    if (any.failed) fuzz::require(run.records().size() == 1, "a failed load keeps the listings before it");

    const std::string report = wellFormedReport(bytes);
    const InventLoadResult good = loadBytes(run, report);
    fuzz::require(good.loaded && !good.failed, "a well-formed report loads");
    fuzz::require(run.records().size() == size / 8, "a well-formed report gives one listing a line");
    for (const inventURL_Ty& record : run.records()) {
        fuzz::require(holdsTheNumber(record.price) && holdsTheNumber(record.entry),
                      "a number is an integer exactly where it fits");
    }
    return 0;
}
