// The engine folders stay free of Qt, each wrapped library is included only
// by the folder that wraps it, and each folder includes only the folders its
// line in src/layers.txt names (the table CMake links the layers from).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/work_dir.h"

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
        {"OpenCV", std::regex(R"(#include\s*<opencv)"), std::regex(R"(^picture/module/)")},
        {"libjpeg / libpng / libwebp", std::regex(R"(#include\s*<(jpeglib|png|webp/))"),
         std::regex(R"(^picture/module/image_decode)")},
        {"libzip", std::regex(R"(#include\s*<zip\.h)"), std::regex(R"(^browserdriver/)")},
        {"zlib", std::regex(R"(#include\s*<zlib\.h)"), std::regex(R"(^core/checksum)")},
    };
    ASSERT_TRUE(fs::exists(SOURCE_ROOT / "core"));
    for (const IncludeRule& rule : rules) {
        EXPECT_EQ(violations(rule), std::vector<std::string>{}) << rule.what;
    }
}

// Each layer (a folder of src/, or main.cpp) and the layers it may include.
using LayerTable = std::map<std::string, std::set<std::string>>;

LayerTable readLayerTable(const fs::path& file) {
    LayerTable table;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream words(line);
        std::string layer;
        words >> layer;
        std::set<std::string>& uses = table[layer];
        for (std::string used; words >> used;) uses.insert(used);
    }
    return table;
}

// The layer a file under `root` belongs to: its folder, or the file itself at the top.
std::string layerOf(const fs::path& root, const fs::path& file) {
    const fs::path relative = fs::relative(file, root);
    return relative.begin()->generic_string();
}

// What breaks the table: a folder without a line, an include of a layer the
// line does not name, and a named layer that nothing includes.
std::vector<std::string> layerViolations(const fs::path& root, const LayerTable& table) {
    static const std::regex OWN_INCLUDE(R"re(#include\s*"([a-z_]+)/)re");
    std::vector<std::string> found;
    std::map<std::string, std::set<std::string>> included;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".txt") continue;
        const std::string layer = layerOf(root, entry.path());
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (!table.contains(layer)) {
            found.push_back(relative + ": " + layer + " has no line in the layer table");
            continue;
        }
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, OWN_INCLUDE) || !fs::is_directory(root / match[1].str())) continue;
            const std::string used = match[1].str();
            if (used == layer) continue;
            included[layer].insert(used);
            if (!table.at(layer).contains(used)) found.push_back(relative + ": " + line);
        }
    }
    for (const auto& [layer, uses] : table) {
        for (const std::string& used : uses) {
            if (!included[layer].contains(used)) found.push_back(layer + " names " + used + " but never includes it");
        }
    }
    return found;
}

TEST(Layering, EachFolderIncludesExactlyTheFoldersItsLineNames) {
    const LayerTable table = readLayerTable(SOURCE_ROOT / "layers.txt");
    ASSERT_TRUE(table.contains("core"));
    ASSERT_TRUE(table.contains("main.cpp"));
    EXPECT_EQ(layerViolations(SOURCE_ROOT, table), std::vector<std::string>{});
}

TEST(Layering, TheCheckCatchesEveryWayOfBreakingTheTable) {
    const torineo::test::TempWorkDir work;
    const fs::path root = work.path() / "src";
    const auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("core/a.h", "#include <string>\n");
    write("settings/b.cpp", "#include \"core/a.h\"\n#include \"settings/b.h\"\n");
    write("listing/c.cpp", "#include \"core/a.h\"\n");
    write("main.cpp", "#include \"listing/c.h\"\n");
    const LayerTable good = {{"core", {}}, {"settings", {"core"}}, {"listing", {"core"}}, {"main.cpp", {"listing"}}};
    EXPECT_EQ(layerViolations(root, good), std::vector<std::string>{});

    LayerTable wider = good;
    wider["listing"].insert("settings");
    EXPECT_EQ(layerViolations(root, wider), std::vector<std::string>{"listing names settings but never includes it"});

    write("core/d.cpp", "#include \"settings/b.h\"\n");
    EXPECT_EQ(layerViolations(root, good), std::vector<std::string>{"core/d.cpp: #include \"settings/b.h\""});
    fs::remove(root / "core/d.cpp");

    write("inventory/e.cpp", "#include \"core/a.h\"\n");
    EXPECT_EQ(layerViolations(root, good),
              std::vector<std::string>{"inventory/e.cpp: inventory has no line in the layer table"});
}

}  // namespace
