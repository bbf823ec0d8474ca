// The engine folders stay free of Qt, each wrapped library is included only
// by the folder that wraps it, and each folder includes only the folders its
// line in src/layers.txt names (the table CMake links the layers from), and
// no two files of one folder include each other, directly or through others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;

// The path keeps its "../.." here. fs::relative resolves both of its arguments first, so the dots
// never reach the names compared and reported below.
const fs::path SOURCE_ROOT = fs::path(TORINEO_FIXTURES) / "../../src";

struct IncludeRule {
    std::string what;
    std::regex include;
    // Files (relative to src/) allowed to include it.
    std::regex allowedIn;
};

// Reads every regular file under src/, whatever its extension, and returns "path: line" for each
// match outside the allowed files. An empty result means that the rule holds.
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
    // A path can be let off by more than one rule: the image_decode files may include OpenCV as
    // well as the picture format libraries, while the rest of picture/module/ may include only the
    // former of the two. The patterns are searched for, not matched whole, so each carries its own
    // ^.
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
    // Shows that the root was found. A tree without sources would break no rule and let the loop
    // below pass.
    ASSERT_TRUE(fs::exists(SOURCE_ROOT / "core"));
    for (const IncludeRule& rule : rules) {
        // Compared with an empty vector instead of tested with empty(), so a failure prints the
        // offending lines.
        EXPECT_EQ(violations(rule), std::vector<std::string>{}) << rule.what;
    }
}

// Each layer (a folder of src/, or main.cpp) and the layers it may include.
using LayerTable = std::map<std::string, std::set<std::string>>;

// The first word of a line is the layer and the others are what it may include: "settings core"
// gives {"settings", {"core"}}. A file that cannot be opened gives an empty table, so the test on
// the real tree asserts that known layers are in it.
LayerTable readLayerTable(const fs::path& file) {
    LayerTable table;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream words(line);
        std::string layer;
        words >> layer;
        // operator[] makes the entry even when no further word follows, so a layer that includes
        // nothing still counts as having a line.
        std::set<std::string>& uses = table[layer];
        for (std::string used; words >> used;) uses.insert(used);
    }
    return table;
}

// The layer a file under `root` belongs to: its folder, or the file itself at the top.
std::string layerOf(const fs::path& root, const fs::path& file) {
    const fs::path relative = fs::relative(file, root);
    // "core/http.cpp" gives "core", and "main.cpp" gives "main.cpp".
    return relative.begin()->generic_string();
}

// What breaks the table: a folder without a line, an include of a layer the
// line does not name, and a named layer that nothing includes.
std::vector<std::string> layerViolations(const fs::path& root, const LayerTable& table) {
    static const std::regex OWN_INCLUDE(R"re(#include\s*"([a-z_]+)/)re");
    std::vector<std::string> found;
    std::map<std::string, std::set<std::string>> included;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Without the exception for .txt, layers.txt at the top of src/ would itself be a layer in
        // need of a line.
        if (!entry.is_regular_file() || entry.path().extension() == ".txt") continue;
        const std::string layer = layerOf(root, entry.path());
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (!table.contains(layer)) {
            found.push_back(relative + ": " + layer + " has no line in the layer table");
            // Its includes are left unread, as table.at(layer) below would throw for it.
            continue;
        }
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            // The folder must exist under root, but the header need not. A quoted path that starts
            // with no folder of the tree is passed over.
            if (!std::regex_search(line, match, OWN_INCLUDE) || !fs::is_directory(root / match[1].str())) continue;
            const std::string used = match[1].str();
            if (used == layer) continue;
            included[layer].insert(used);
            if (!table.at(layer).contains(used)) found.push_back(relative + ": " + line);
        }
    }
    for (const auto& [layer, uses] : table) {
        for (const std::string& used : uses) {
            // A misspelt layer, or one without a folder, ends up here too, since the scan above
            // records only folders that exist.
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

// Writes one source file of a made-up tree under `root`.
void writeSource(const fs::path& root, const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before a check
    // reads it.
    std::ofstream(root / file) << text;
}

TEST(Layering, TheCheckCatchesEveryWayOfBreakingTheTable) {
    const torineo::test::TempWorkDir work;
    const fs::path root = work.path() / "src";
    const auto write = [&](const std::string& file, const std::string& text) { writeSource(root, file, text); };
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
    // Removed so that the next check reports only the folder without a line.
    fs::remove(root / "core/d.cpp");

    write("inventory/e.cpp", "#include \"core/a.h\"\n");
    EXPECT_EQ(layerViolations(root, good),
              std::vector<std::string>{"inventory/e.cpp: inventory has no line in the layer table"});
}

// The files of each folder and which others of the same folder they include,
// a header and its sources taken as one (a.h with a.cpp): "core/a" -> {"core/b"}.
using FileGraph = std::map<std::string, std::set<std::string>>;

FileGraph sameFolderIncludes(const fs::path& root) {
    // Captures the path without ".h", which is the form of the graph's keys.
    static const std::regex OWN_INCLUDE(R"re(#include\s*"([a-z_0-9/]+)\.h")re");
    FileGraph graph;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const fs::path relative = fs::relative(entry.path(), root);
        const std::string file = (relative.parent_path() / relative.stem()).generic_string();
        // a.h and a.cpp share this set, and a file that includes nothing still becomes a node.
        std::set<std::string>& uses = graph[file];
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, OWN_INCLUDE)) continue;
            const std::string used = match[1].str();
            // A source's own header would otherwise be a loop of one, and includes across folders
            // are left to the layer table. The whole folder path is compared, so
            // "picture/module/x" and "picture/y" count as different folders.
            if (used != file && fs::path(used).parent_path() == relative.parent_path()) uses.insert(used);
        }
    }
    return graph;
}

// Each loop of includes between files of one folder, as "a -> b -> a".
std::vector<std::string> includeLoops(const FileGraph& graph) {
    std::vector<std::string> loops;
    std::set<std::string> done;
    std::vector<std::string> path;  // the files being followed, outermost first
    // Follows the includes depth first. A file already on the path closes a loop, whose text
    // starts at that file: with a, b and c open, meeting b again gives "b -> c -> b".
    const std::function<void(const std::string&)> follow = [&](const std::string& file) {
        if (done.contains(file)) return;
        if (const auto open = std::find(path.begin(), path.end(), file); open != path.end()) {
            std::string loop;
            for (auto step = open; step != path.end(); ++step) loop += *step + " -> ";
            loops.push_back(loop + file);
            return;
        }
        path.push_back(file);
        // An included header that does not exist has no node of its own, hence the lookup.
        if (const auto uses = graph.find(file); uses != graph.end()) {
            for (const std::string& used : uses->second) follow(used);
        }
        path.pop_back();
        // Marked only once it is off the path. Marked on entry, it would be turned away by the
        // first test above and no loop would ever be seen.
        done.insert(file);
    };
    // The map hands out names in order, so a loop's text starts with the same file on each run.
    for (const auto& entry : graph) follow(entry.first);
    return loops;
}

TEST(Layering, NoTwoFilesOfAFolderIncludeEachOtherEvenThroughOthers) {
    EXPECT_EQ(includeLoops(sameFolderIncludes(SOURCE_ROOT)), std::vector<std::string>{});
}

TEST(Layering, TheLoopCheckFindsALoopThroughASourceFile) {
    const torineo::test::TempWorkDir work;
    const fs::path root = work.path() / "src";
    const auto write = [&](const std::string& file, const std::string& text) { writeSource(root, file, text); };
    write("core/a.h", "#include <string>\n");
    write("core/a.cpp", "#include \"core/a.h\"\n#include \"core/b.h\"\n");
    write("core/b.h", "#include \"core/c.h\"\n");
    write("core/c.h", "#include <string>\n");
    write("settings/d.cpp", "#include \"core/a.h\"\n");
    EXPECT_EQ(includeLoops(sameFolderIncludes(root)), std::vector<std::string>{});

    // c.cpp and c.h are one node, so this adds core/c -> core/a to the links a -> b -> c already
    // there, though no header includes core/a.h.
    write("core/c.cpp", "#include \"core/c.h\"\n#include \"core/a.h\"\n");
    EXPECT_EQ(includeLoops(sameFolderIncludes(root)), std::vector<std::string>{"core/a -> core/b -> core/c -> core/a"});
}

}  // namespace
