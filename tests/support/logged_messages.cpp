/*
 * Reads the log as pairs of rows, a time row and the message row after it, and collects the text
 * from the latter.
 */
#include "support/logged_messages.h"

#include <filesystem>

#include "core/split.h"
#include "support/work_dir.h"

namespace torineo::test {

std::vector<std::string> loggedMessages() {
    const std::filesystem::path log = "logFolder/errFile.csv";
    if (!std::filesystem::exists(log)) return {};
    const std::string bytes = readFileBytes(log);
    std::vector<std::string> messages;
    bool afterTimeRow = false;
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::vector<std::string> fields = Split(std::string_view(bytes).substr(start, end - start), ',');
        // Only a time row has a first field.
        if (afterTimeRow) messages.push_back(fields.size() > 1 ? fields[1] : "");
        // The empty first field of a message row drops the flag again: a row "t" followed by a row
        // ",disk full" yields "disk full" once.
        afterTimeRow = !fields[0].empty();
    }
    return messages;
}

}  // namespace torineo::test
