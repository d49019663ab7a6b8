// A temporary game folder that the test process works in, as the game works in its own folder:
// created empty or with the setup tests' small question base, made the current folder, and
// removed again (with the old current folder restored) when the fixture goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace setuptest {

class GameFolder {
  public:
    // withTestBase copies tests/data/setup/base (one three-tier base) into base/.
    explicit GameFolder(bool withTestBase = true);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes bytes as they are (callers give Windows-1251 and CR LF themselves).
    void WriteBytes(const std::string& relativePath, const std::string& bytes) const;
    std::optional<std::string> ReadBytes(const std::string& relativePath) const;
    // Writes base/<name> as a small tier file that passes the base check.
    void WritePlayableTier(const std::string& name) const;

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Windows-1251 bytes of a UTF-8 text, encoded by Qt, apart from the game's own codec.
std::string Cp1251(const std::string& utf8);

}  // namespace setuptest
