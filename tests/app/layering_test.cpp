// The engine folders stay free of Qt, and each wrapped library is included
// only by the folder that wraps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(TORINEO_FIXTURES) / "../../src";

struct IncludeRule {
    std::string what;
    std::regex include;
    // Files (relative to src/) allowed to include it.
    std::regex allowedIn;
};

std::vector<std::string> violations(const IncludeRule& rule) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE_ROOT)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), SOURCE_ROOT).generic_string();
        if (std::regex_search(relative, rule.allowedIn)) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (std::regex_search(line, rule.include)) found.push_back(relative + ": " + line);
        }
    }
    return found;
}

TEST(Layering, WrappedLibrariesAreIncludedOnlyWhereTheyAreWrapped) {
    const std::vector<IncludeRule> rules = {
        {"Qt", std::regex(R"(#include\s*<Q)"), std::regex(R"(^(gui/|main\.cpp$))")},
        {"iconv / uchardet", std::regex(R"(#include\s*<(iconv\.h|uchardet))"), std::regex(R"(^core/text)")},
        {"libcurl", std::regex(R"(#include\s*<curl/)"), std::regex(R"(^core/http)")},
        {"libxml2", std::regex(R"(#include\s*<libxml/)"), std::regex(R"(^core/html)")},
        {"OpenCV", std::regex(R"(#include\s*<opencv)"), std::regex(R"(^marketplace/image)")},
        {"libzip", std::regex(R"(#include\s*<zip\.h)"), std::regex(R"(^browserdriver/)")},
    };
    ASSERT_TRUE(fs::exists(SOURCE_ROOT / "core"));
    for (const IncludeRule& rule : rules) {
        EXPECT_EQ(violations(rule), std::vector<std::string>{}) << rule.what;
    }
}

}  // namespace
