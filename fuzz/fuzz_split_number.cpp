// Split and the number test: any line, no crash; every field comes from the
// line; a text the number test takes converts without a failure.
#include <cstdint>

#include "core/number_text.h"
#include "core/split.h"
#include "core/value_tests.h"
#include "support/fuzz_support.h"

using namespace torineo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char separator : {',', '\t'}) {
        const std::vector<std::string> fields = Split(text, separator);
        fuzz::require(!fields.empty(), "a line gives at least one field");
        std::size_t characters = 0;
        for (const std::string& field : fields) characters += field.size();
        fuzz::require(characters <= text.size(), "fields hold no more than the line");
        if (text.find(separator) == std::string::npos && !text.starts_with('"') && !text.starts_with('\'') &&
            !text.starts_with('[')) {
            fuzz::require(fields.size() == 1 && fields[0] == text, "a plain line is one field");
        }
    }
    const int kind = isNum(text);
    if (kind == INTEGER_NUMBER) std::ignore = fittingInteger(text);
    if (kind != NOT_A_NUMBER) std::ignore = fittingReal(text);
    return 0;
}
