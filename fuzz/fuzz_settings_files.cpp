// The settings files from any bytes: the options file, the six tables and
// define.ini. What was read and written reads back and writes the same.
#include <cstdint>

#include "core/constants.h"
#include "core/paths.h"
#include "settings/common_option.h"
#include "settings/define_ini.h"
#include "settings/session.h"
#include "settings/table_files.h"
#include "support/fuzz_support.h"

using namespace torineo;

namespace {

std::string settingsFile(std::string_view name) { return test::readFileBytes(workPath(DEF_FOLDER, name)); }

// The options written after a read, read and written once more, come out the same.
void optionsRoundTrip(const std::string& bytes) {
    test::writeFileBytes(workPath(DEF_FOLDER, COMMON_NAME), bytes);
    Session session;
    // The result is not looked at: whatever the read left in the session, even after a failure, is
    // what gets written and must survive the round trip.
    std::ignore = readCommonOption(session.stcOption, session.stcYahooStopNo);
    if (writeCommonOption(session.stcOption, session.stcYahooStopNo).failed) return;
    // Taken before the second write replaces the file; the input itself is no yardstick, as the
    // first write may lay it out differently.
    const std::string written = settingsFile(COMMON_NAME);
    // A fresh session, so a value lost in the file cannot be hidden by one left over from the
    // first read.
    Session again;
    std::ignore = readCommonOption(again.stcOption, again.stcYahooStopNo);
    fuzz::require(!writeCommonOption(again.stcOption, again.stcYahooStopNo).failed,
                  "written options can be written again");
    fuzz::require(settingsFile(COMMON_NAME) == written, "options read back as they were written");
}

// Feeds the same bytes to each table in turn, comparing contents in memory rather than file text;
// a failed read or write skips that table only.
void tablesRoundTrip(const std::string& bytes) {
    Session session;
    // Entry kind - 1 must point at the table readListTable fills for that kind: kind 1 is
    // BLACKLIST1_NAME, kind 4 DESKEYWORD_NAME.
    const std::vector<std::pair<std::string_view, ListTable*>> lists = {{BLACKLIST1_NAME, &session.stcBlackList1},
                                                                        {BLACKLIST2_NAME, &session.stcBlackList2},
                                                                        {BLACKLIST3_NAME, &session.stcBlackList3},
                                                                        {DESKEYWORD_NAME, &session.stcDesKeyword}};
    for (int kind = 1; kind <= 4; ++kind) {
        const auto [name, table] = lists[kind - 1];
        test::writeFileBytes(workPath(DEF_FOLDER, name), bytes);
        if (readListTable(kind, session).failed) continue;
        // A copy, because the second read goes into the same session table that the pointer names.
        const ListTable read = *table;
        if (writeListTable(name, read).failed) continue;
        fuzz::require(!readListTable(kind, session).failed && *table == read, "a list table reads back as written");
    }
    const std::vector<std::pair<std::string_view, DistTable*>> ids = {{AUCTIONID_NAME, &session.stcAuctionIdTable},
                                                                      {ASIN_NAME, &session.stcAsinTable}};
    for (int kind = 1; kind <= 2; ++kind) {
        const auto [name, table] = ids[kind - 1];
        test::writeFileBytes(workPath(DEF_FOLDER, name), bytes);
        if (readDistTable(kind, session).failed) continue;
        // writeListTable serves the ID tables too, taking their entries as a list; the comparison
        // covers the order of entries as well.
        const std::vector<std::string> read = table->entries();
        if (writeListTable(name, read).failed) continue;
        fuzz::require(!readDistTable(kind, session).failed && table->entries() == read,
                      "an ID table reads back as written");
    }
}

// Unlike the options, one session serves both reads, and input that cannot be read or written ends
// the check.
void defineIniRoundTrip(const std::string& bytes) {
    test::writeFileBytes(workPath(DEF_FOLDER, DEFINEINI_NAME), bytes);
    Session session;
    if (readDefineIni(session.stcDefineIni).failed || writeDefineIni(session.stcDefineIni).failed) return;
    const std::string written = settingsFile(DEFINEINI_NAME);
    fuzz::require(!readDefineIni(session.stcDefineIni).failed && !writeDefineIni(session.stcDefineIni).failed,
                  "define.ini written reads again");
    fuzz::require(settingsFile(DEFINEINI_NAME) == written, "define.ini reads back as written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkDir::instance().fresh();
    std::filesystem::create_directories(workPath(DEF_FOLDER));
    // Built with the length, so zero bytes inside the input reach the files.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    optionsRoundTrip(bytes);
    tablesRoundTrip(bytes);
    defineIniRoundTrip(bytes);
    return 0;
}
