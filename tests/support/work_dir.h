#pragma once
// A fresh temporary working directory for one test: the process changes into
// it and back, and the site addresses are read afresh on both ends. A test
// builds its own Session for the options and tables.

#include <filesystem>
#include <string>

namespace torineo::test {

class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Creates ./defFolder.
    void makeSettingsFolder() const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Whole-file helpers for fixtures and checks (bytes, no translation).
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string fixturePath(const std::string& relative);
// Bytes that no encoding the text reader knows can decode.
std::string undecodableBytes();

}  // namespace torineo::test
