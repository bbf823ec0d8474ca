/*
 * Stores a partly done check as text lines and reads it back. Writing goes from a record through
 * listingLine, which turns each value into a field free of tabs and line ends, to sealedLine,
 * which puts the checksum in front. Reading runs the other way: fieldsOf checks and splits a line,
 * keptOfHeader starts the result, and takeListing adds one listing at a time until a line does not
 * fit. CheckJournal first writes the whole journal anew and then adds lines at its end, so a
 * spoilt tail is gone before the first append.
 */
#include "inventory/check_journal.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "core/checksum.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/safe_write.h"
#include "core/text_file.h"

namespace torineo {

namespace {

constexpr std::string_view JOURNAL_NAME = "在庫管理継続.jnl";
// Every line: the CRC-32 of its fields, a tab, the fields separated by tabs, LF.
// The first line names the report; every further line is one decided listing.
constexpr std::string_view HEADER_TAG = "torineo-check-1";
constexpr std::string_view LISTING_TAG = "L";
// Tag, index, delivered mark and nine values of the record, in the order listingLine writes and
// takeListing reads; the three must change together.
constexpr std::size_t LISTING_FIELDS = 12;
// Before a present optional value, so that absent and empty stay apart.
constexpr char PRESENT = '=';
// Before a report value: an integer or a text.
constexpr char NUMBER_VALUE = 'i';
constexpr char TEXT_VALUE = 's';

// Keeps tabs and line ends out of a field, since they part the fields and the lines. The backslash
// is doubled so that unescaped can tell an escape from a backslash of the text.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Undoes escaped. A backslash at the end, or before a character that escaped never puts there,
// gives nothing, and the caller then refuses the line.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            out += text[at];
            continue;
        }
        if (++at == text.size()) return std::nullopt;
        switch (text[at]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// The number must fill the whole text: "12" gives 12, while "", "12x", " 12" and a value too large
// for the type give nothing.
template <typename Number>
std::optional<Number> numberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An absent text becomes an empty field, an empty text "=", and "abc" becomes "=abc".
std::string optionalText(const std::optional<std::string>& value) {
    return value ? PRESENT + escaped(*value) : std::string();
}

// A std::optional or a packed one of a number.
std::string optionalNumber(const auto& value) { return value ? PRESENT + std::to_string(*value) : std::string(); }

// The mark keeps the kind: the integer 12 is written as i12 and the text 007 as s007, which
// parseValue gives back as a text, not as 7.
std::string valueField(const ReportValue& value) {
    if (const std::optional<long long> number = value.number()) return NUMBER_VALUE + std::to_string(*number);
    return TEXT_VALUE + escaped(value.text());
}

// Each parse step gives false on a field that no journal of ours holds.
// Into an optional text or a listing result, which takes its two words only.
template <typename Optional>
bool parseText(std::string_view field, Optional& value) {
    if (field.empty()) return (value = std::nullopt, true);
    if (field.front() != PRESENT) return false;
    std::optional<std::string> text = unescaped(field.substr(1));
    if (!text) return false;
    // A listing result throws for a word other than its two; caught here, that spoils one line
    // instead of failing the whole read.
    try {
        value = std::move(*text);
    } catch (const Failure&) {
        return false;
    }
    return true;
}

// Into a std::optional or a packed one of a number.
template <typename Number, typename Optional>
bool parseNumber(std::string_view field, Optional& value) {
    if (field.empty()) return (value = std::nullopt, true);
    if (field.front() != PRESENT) return false;
    const std::optional<Number> number = numberOf<Number>(field.substr(1));
    value = number;
    return number.has_value();
}

bool parseValue(std::string_view field, ReportValue& value) {
    if (field.empty()) return false;
    if (field.front() == NUMBER_VALUE) {
        const std::optional<long long> number = numberOf<long long>(field.substr(1));
        if (number) value = *number;
        return number.has_value();
    }
    if (field.front() != TEXT_VALUE) return false;
    std::optional<std::string> text = unescaped(field.substr(1));
    if (text) value = std::move(*text);
    return text.has_value();
}

// The first field must not be empty: no tab is added while the payload is empty, so an empty first
// field would vanish from the line. Both callers start with a tag.
std::string sealedLine(const std::vector<std::string>& fields) {
    std::string payload;
    for (const std::string& field : fields) payload += (payload.empty() ? "" : "\t") + field;
    return crc32Text(payload) + "\t" + payload + "\n";
}

std::string headerLine(const ReportSource& source, std::size_t total) {
    return sealedLine({std::string(HEADER_TAG), std::to_string(total), escaped(source.digest), escaped(source.path)});
}

std::string listingLine(std::size_t index, bool delivered, const inventURL_Ty& record) {
    return sealedLine({std::string(LISTING_TAG), std::to_string(index), delivered ? "1" : "0",
                       optionalNumber(record.status), escaped(record.sku), escaped(record.asin),
                       valueField(record.price), valueField(record.entry), optionalNumber(record.daysToShip),
                       optionalText(record.result), optionalText(record.remark), optionalNumber(record.auctionPrice)});
}

// Empty fields count too: a tab at the end gives an empty last field, so a listing without an
// auction price still has all its fields. The views point into the text passed in, which must
// outlive them.
std::vector<std::string_view> splitAtTabs(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = text.find('\t', start);
        fields.push_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The fields of a whole line whose checksum holds; nothing otherwise.
std::optional<std::vector<std::string_view>> fieldsOf(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const std::string_view payload = line.substr(tab + 1);
    if (line.substr(0, tab) != crc32Text(payload)) return std::nullopt;
    return splitAtTabs(payload);
}

std::optional<KeptCheck> keptOfHeader(const std::vector<std::string_view>& fields) {
    if (fields.size() != 4 || fields[0] != HEADER_TAG) return std::nullopt;
    const std::optional<std::size_t> total = numberOf<std::size_t>(fields[1]);
    std::optional<std::string> digest = unescaped(fields[2]);
    std::optional<std::string> path = unescaped(fields[3]);
    if (!total || !digest || !path) return std::nullopt;
    return KeptCheck{{std::move(*path), std::move(*digest)}, *total, {}, 0};
}

// Takes one listing line into `kept`; false when it does not follow on.
bool takeListing(const std::vector<std::string_view>& fields, KeptCheck& kept) {
    if (fields.size() != LISTING_FIELDS || fields[0] != LISTING_TAG) return false;
    // The index must equal the number of listings taken so far: with 3 taken, only index 3 follows
    // on. A repeated, skipped or unreadable index is refused, as is a listing beyond the report's
    // total.
    if (numberOf<std::size_t>(fields[1]) != kept.decided.size() || kept.decided.size() >= kept.total) return false;
    if (fields[2] != "0" && fields[2] != "1") return false;
    const bool delivered = fields[2] == "1";
    // Delivered listings come first: upload files carry the listings decided before them.
    if (delivered && kept.delivered != kept.decided.size()) return false;
    std::optional<std::string> sku = unescaped(fields[4]);
    std::optional<std::string> asin = unescaped(fields[5]);
    if (!sku || !asin) return false;
    // Filled apart from `kept`, so that a field that fails to parse leaves `kept` as it was.
    inventURL_Ty record{std::nullopt, std::move(*sku), std::move(*asin), 0LL,         0LL,
                        std::nullopt, std::nullopt,    std::nullopt,     std::nullopt};
    if (!parseNumber<int>(fields[3], record.status) || !parseValue(fields[6], record.price) ||
        !parseValue(fields[7], record.entry) || !parseNumber<long long>(fields[8], record.daysToShip) ||
        !parseText(fields[9], record.result) || !parseText(fields[10], record.remark) ||
        !parseNumber<long long>(fields[11], record.auctionPrice)) {
        return false;
    }
    kept.decided.push_back(std::move(record));
    if (delivered) ++kept.delivered;
    return true;
}

}  // namespace

std::filesystem::path checkJournalPath() { return workPath(RESULTS_FOLDER, JOURNAL_NAME); }

std::optional<KeptCheck> readCheckJournal() {
    const std::filesystem::path path = checkJournalPath();
    if (!std::filesystem::exists(path)) return std::nullopt;
    const std::string bytes = readWholeFile(path);
    std::optional<KeptCheck> kept;
    // Only lines ended by LF count: a line without one was cut short.
    for (std::size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::optional<std::vector<std::string_view>> fields =
            fieldsOf(std::string_view(bytes).substr(start, end - start));
        if (!fields) break;
        if (!kept) {
            kept = keptOfHeader(*fields);
            // Without a sound header the report is unknown and nothing can be kept; a bad listing
            // line only ends the reading and keeps those before it.
            if (!kept) return std::nullopt;
        } else if (!takeListing(*fields, *kept)) {
            break;
        }
    }
    return kept;
}

void forgetKeptCheck() {
    std::error_code ignored;
    std::filesystem::remove(checkJournalPath(), ignored);
}

std::string checkJournalBytes(const KeptCheck& kept) {
    std::string bytes = headerLine(kept.source, kept.total);
    for (std::size_t index = 0; index < kept.decided.size(); ++index) {
        // With 2 delivered of 5 decided, indexes 0 and 1 are marked "1" and the rest "0", the
        // order takeListing asks for.
        bytes += listingLine(index, index < kept.delivered, kept.decided[index]);
    }
    return bytes;
}

CheckJournal::CheckJournal(const KeptCheck& kept) : path_(checkJournalPath()) {
    std::filesystem::create_directories(path_.parent_path());
    writeFileSafely(path_, checkJournalBytes(kept));
}

// `index` must be the number of listings the journal already holds, else readCheckJournal stops at
// this line. The line is marked as not delivered; only writing the journal anew can change that
// mark.
bool CheckJournal::append(std::size_t index, const inventURL_Ty& record) {
    // A failed append may have left part of a line; a line put after it would merge with it and
    // fail the checksum.
    if (broken_) return false;
    try {
        const std::string line = listingLine(index, false, record);
        std::ofstream out(path_, std::ios::binary | std::ios::app);
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        // Closing flushes the buffer, so a write error may show only now; hence the stream is
        // tested after it.
        out.close();
        if (!out) raiseFailure("cannot append to " + fromPath(path_));
        syncAppended(path_);
        return true;
    } catch (const std::system_error& error) {
        logCaughtFailure(92, osErrorMessage(error));
    } catch (const std::exception& error) {
        logCaughtFailure(92, error.what());
    }
    // The check goes on: what the journal lacks is only checked again when it is taken up.
    broken_ = true;
    return false;
}

}  // namespace torineo
