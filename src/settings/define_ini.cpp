/*
 * Converts the define_Ty record to and from a text of tag lines, each followed by one value line.
 * One table of sections drives both directions: a section carries a writer and an applier for the
 * same field, so reading and writing stay in step. Reading lets a tag line choose the section and
 * hands the next value line to it; writing walks the table in order. In both directions an
 * exception ends as a logged code 91 and a failed result.
 */
#include "settings/define_ini.h"

#include <array>
#include <functional>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "core/trim.h"
#include "settings/filter_menus.h"
#include "settings/settings_file.h"
#include "settings/value_line.h"

namespace torineo {

namespace {

using MenuTest = bool (*)(const std::optional<std::string>&);

// One section of the file: its tag line, how its value is written, and how a
// read value is applied to the record.
struct Section {
    std::string_view tag;
    std::function<std::string(const define_Ty&)> write;
    std::function<void(define_Ty&, const std::string&)> apply;
};

std::string joinList(const std::vector<std::string>& items) {
    std::string joined;
    // The comma goes before each item but the first, so {"a", "b"} gives "a,b" and an empty list
    // gives an empty text. An item must hold no comma itself, because readList cuts at each one.
    for (std::size_t i = 0; i < items.size(); ++i) joined += (i ? "," : "") + items[i];
    return joined;
}

// The pieces before the first one that fails the menu test.
std::vector<std::string> readList(const std::string& value, MenuTest fails) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        std::string piece = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A piece off the menu drops itself and everything after it. An empty piece passes the
        // menu tests, so "a,,b" with a and b on the menu gives three items, the middle one empty.
        if (fails(piece)) break;
        items.push_back(std::move(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

Section textSection(std::string_view tag, std::string define_Ty::*field) {
    return {tag, [field](const define_Ty& r) { return r.*field; },
            [field](define_Ty& r, const std::string& value) { r.*field = value; }};
}

Section listSection(std::string_view tag, std::vector<std::string> define_Ty::*field, MenuTest fails) {
    return {tag, [field](const define_Ty& r) { return joinList(r.*field); },
            [field, fails](define_Ty& r, const std::string& value) { r.*field = readList(value, fails); }};
}

Section flagSection(std::string_view tag, bool define_Ty::*field) {
    return {tag, [field](const define_Ty& r) { return std::string(r.*field ? "True" : "False"); },
            [field](define_Ty& r, const std::string& value) { r.*field = value == "True"; }};
}

const std::vector<Section>& sections() {
    // Built on the first call and never changed afterwards, so the pointers that sectionOf gives
    // into it stay valid.
    static const std::vector<Section> all = {
        textSection("<検索ツールフォルダ>", &define_Ty::searchToolFolder),
        textSection("<在庫管理ツールフォルダ>", &define_Ty::inventToolFolder),
        listSection("<ヤフオク抽出順>", &define_Ty::yahooExtractOrder, checkYahooExtractOrder),
        listSection("<ヤフオク入札フィルター>", &define_Ty::yahooBidFilter, checkYahooBidFilter),
        listSection("<ヤフオク即決フィルター>", &define_Ty::yahooPromptFilter, checkYahooPromptFilter),
        flagSection("<ヤフオク未使用状態>", &define_Ty::yahooNewStatus),
        flagSection("<ヤフオク未使用に近い状態>", &define_Ty::yahooUsedLikeNewStatus),
        flagSection("<ヤフオク目立った傷や汚れなし状態>", &define_Ty::yahooUsedVeryGoodStatus),
        flagSection("<ヤフオクやや傷や汚れあり状態>", &define_Ty::yahooUsedGood1Status),
        flagSection("<ヤフオク傷や汚れあり状態>", &define_Ty::yahooUsedGood2Status),
        flagSection("<ヤフオク全体的に状態が悪い状態>", &define_Ty::yahooUsedAcceptableStatus),
    };
    return all;
}

const Section* sectionOf(const std::string& tagLine) {
    for (const Section& section : sections()) {
        if (section.tag == tagLine) return &section;
    }
    return nullptr;
}

void applyText(const std::string& text, define_Ty& record) {
    const Section* current = nullptr;
    for (const std::string& rawLine : splitLines(withoutByteOrderMark(text))) {
        const std::string line = trimBlanks(rawLine);
        // A blank value line is skipped, so a text that was empty when written leaves the field as
        // the record held it before the load.
        if (line.empty()) continue;
        if (isTagLine(line)) {
            // An unknown tag gives null here, so its value is passed over instead of landing in
            // the section before it.
            current = sectionOf(line);
        } else if (current != nullptr) {
            current->apply(record, line);
            // Only the first value line after a tag counts; further lines are ignored until the
            // next tag.
            current = nullptr;
        }
    }
}

}  // namespace

DefineIniResult readDefineIni(define_Ty& defineIni) {
    try {
        const auto [failed, exists, text] = readSettingsFile(DEFINEINI_NAME);
        if (failed) return {true};
        if (!exists) return {false};
        // Thrown so that the handler below logs it; the plain failed result above returns without
        // an entry from this function.
        if (!text) raiseFailure("the definition file's encoding could not be recognised");
        // Works directly on the caller's record, so a section the file lacks keeps its present
        // value.
        applyText(*text, defineIni);
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

DefineIniResult writeDefineIni(const define_Ty& defineIni) {
    try {
        std::vector<std::string> lines;
        for (const Section& section : sections()) {
            lines.emplace_back(section.tag);
            lines.push_back("\t" + section.write(defineIni));
        }
        writeSettingsFile(DEFINEINI_NAME, lines);
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
