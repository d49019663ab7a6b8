/*
 * Brings the player's game folder up to date with the shipped question bases while leaving the
 * question files already there untouched. UpdateUserFolder compares the shipped list with the
 * user's list and with the record of bases given before. For each shipped base it then restores
 * missing files, leaves the base out, or copies its files through FolderSupply and appends its
 * line. Files are written first, then list.txt, then the record, so the list gains a base only
 * once its files are in place.
 */
#include "packaging/launcher/UserFolder.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/SourceLines.h"
#include "engine/SafeSave.h"
#include "engine/TextEncoding.h"

namespace launcher {

namespace fs = std::filesystem;
using authoring::Quoted;

namespace {

bool IsAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

// Anything at the path, a dangling link included: such a name belongs to the user.
bool Exists(const fs::path& path) {
    // Only not_found counts as absent: a path that cannot be examined counts as present and is
    // left alone.
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// A file name from list.txt as a path inside base/: "\" separates folders, as in the game. A
// name that would leave the folder is no tier file of ours.
std::optional<fs::path> InsideBase(const std::string& gameName) {
    std::string name = gameName;
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path path = fs::path(name).lexically_normal();
    // Tested after normalizing, so "a\..\..\x" has become "../x" and is refused, while "a\..\x" is
    // simply "x". An empty filename means the name ended in a separator.
    if (name.empty() || path.is_absolute() || path.empty() || *path.begin() == ".." ||
        path.filename().empty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> ReadWhole(const fs::path& path) {
    authoring::ReadFailure failure = authoring::ReadFailure::None;
    return authoring::ReadFileBytes(path.string(), failure);
}

// What the user's own list.txt names: the display names and every file.
struct UserList {
    bool exists = false;
    bool readable = false;
    bool onlyUtf8 = false;  // lines of other encodings are then added as UTF-8 too
    std::string bytes;
    std::set<std::string> names;
    std::set<std::vector<std::string>> fileLists;
    std::set<std::string> files;
};

UserList ReadUserList(const fs::path& path) {
    UserList list;
    list.exists = Exists(path);
    if (!list.exists) {
        // A missing list counts as readable and empty, so a first start can fill it; one that
        // exists but cannot be read blocks additions.
        list.readable = true;
        return list;
    }
    const authoring::BaseListFile file = authoring::ReadBaseList(path.string());
    // The raw bytes are kept beside the parsed entries so that new lines can be appended without
    // re-encoding the user's own.
    std::optional<std::string> bytes = ReadWhole(path);
    if (!file.opened || !bytes) {
        return list;
    }
    list.readable = true;
    list.onlyUtf8 = file.anyUtf8 && !file.anyCp1251;
    list.bytes = std::move(*bytes);
    for (const authoring::BaseEntry& entry : file.entries) {
        list.names.insert(entry.name);
        list.fileLists.insert(entry.files);
        list.files.insert(entry.files.begin(), entry.files.end());
    }
    return list;
}

// Compares and copies files between the shipped folder and the user's base folder. It writes notes
// and copied names straight into the caller's FolderUpdate, which must outlive it.
class FolderSupply {
  public:
    FolderSupply(const fs::path& shipped, const fs::path& user, FolderUpdate& update)
        : shipped_(shipped), user_(user), update_(update) {}

    // Copies each shipped file the user lacks; false (with a note) when one cannot be copied.
    bool CopyMissing(const std::vector<fs::path>& files) {
        for (const fs::path& file : files) {
            const fs::path target = user_ / "base" / file;
            if (Exists(target)) {
                continue;
            }
            const std::optional<std::string> bytes = ReadWhole(shipped_ / file);
            std::error_code ignored;
            fs::create_directories(target.parent_path(), ignored);
            if (!bytes || !m1::ReplaceFileSafely(target.string(), *bytes)) {
                update_.notes.push_back("не удалось скопировать файл " +
                                        Quoted((shipped_ / file).string()) + " в " +
                                        Quoted(target.string()));
                // Files copied before the failure stay; a later start finds them present and goes
                // on with the others.
                return false;
            }
            update_.copied.push_back((fs::path("base") / file).string());
        }
        return true;
    }

    // The first of the files that the user has with other contents than the shipped one.
    std::optional<fs::path> FileInTheWay(const std::vector<fs::path>& files) const {
        for (const fs::path& file : files) {
            const fs::path target = user_ / "base" / file;
            // An identical file is no obstacle. One that cannot be read differs from a readable
            // shipped file and so is in the way.
            if (Exists(target) && ReadWhole(target) != ReadWhole(shipped_ / file)) {
                return target;
            }
        }
        return std::nullopt;
    }

  private:
    fs::path shipped_;
    fs::path user_;
    FolderUpdate& update_;
};

std::string JoinLines(const std::set<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

std::string UserGameFolder(const char* xdgDataHome, const char* home) {
    // A relative value is passed over just like an unset one; the result is empty when neither
    // variable holds an absolute path.
    if (IsAbsolute(xdgDataHome)) {
        return (fs::path(xdgDataHome) / "brivlo").string();
    }
    if (IsAbsolute(home)) {
        return (fs::path(home) / ".local" / "share" / "brivlo").string();
    }
    return {};
}

FolderUpdate UpdateUserFolder(const std::string& shippedBaseFolder, const std::string& userFolder) {
    FolderUpdate update;
    const fs::path shipped(shippedBaseFolder);
    const fs::path user(userFolder);
    const fs::path base = user / "base";

    const authoring::BaseListFile shippedList =
        authoring::ReadBaseList((shipped / "list.txt").string());
    if (!shippedList.opened) {
        update.error = "нет базы вопросов игры: " + Quoted((shipped / "list.txt").string()) +
                       " не найден — переустановите игру";
        return update;
    }
    std::error_code failure;
    fs::create_directories(base, failure);
    // Success is judged by the folder being there; failure only supplies the reason for the
    // message.
    if (!fs::is_directory(base)) {
        update.error = "не удаётся создать папку " + Quoted(base.string()) +
                       (failure ? ": " + failure.message() : std::string());
        return update;
    }
    // The record is written in user, the list and the question files in base, so both must be
    // writable.
    if (::access(user.c_str(), W_OK) != 0 || ::access(base.c_str(), W_OK) != 0) {
        update.error = "папка " + Quoted(user.string()) + " недоступна для записи";
        return update;
    }

    const fs::path givenPath = user / kGivenBasesFile;
    // A missing or unreadable record counts as empty: no base is then known to have been given
    // before.
    const std::string givenBytes = ReadWhole(givenPath).value_or(std::string());
    std::set<std::string> given;
    for (const authoring::SourceLine& line : authoring::SplitLines(givenBytes)) {
        if (!line.text.empty()) {
            given.emplace(line.text);
        }
    }
    const std::set<std::string> givenBefore = given;

    const fs::path listPath = base / "list.txt";
    UserList userList = ReadUserList(listPath);
    if (!userList.readable) {
        update.notes.push_back("список баз " + Quoted(listPath.string()) +
                               " не читается — новые базы не добавлены");
    }
    FolderSupply supply(shipped, user, update);
    std::string listBytes = userList.bytes;

    for (const authoring::BaseEntry& entry : shippedList.entries) {
        std::vector<fs::path> files;
        for (const std::string& name : entry.files) {
            if (const std::optional<fs::path> file = InsideBase(name)) {
                files.push_back(*file);
            }
        }
        // InsideBase drops a refused name, so a shorter list means at least one was refused, and
        // the whole base is skipped.
        if (files.size() != entry.files.size() || files.empty()) {
            continue;  // not a base the game could play
        }
        // Either match is enough, so a base the user renamed is still recognised by its files, and
        // one with changed files by its name.
        const bool listed =
            userList.names.count(entry.name) > 0 || userList.fileLists.count(entry.files) > 0;
        if (listed) {
            std::vector<fs::path> named;  // only what the user's own list still names
            // Both lists have the same length here, so index i means the same file. If the user's
            // list names only two of three files, only those two are restored.
            for (size_t i = 0; i < files.size(); ++i) {
                if (userList.files.count(entry.files[i]) > 0) {
                    named.push_back(files[i]);
                }
            }
            supply.CopyMissing(named);
            // Recorded even though nothing was added, so that the base stays out if the user later
            // removes it from the list. The key is the whole shipped line.
            given.insert(entry.bytes);
            continue;
        }
        if (given.count(entry.bytes) > 0 || !userList.readable) {
            continue;  // the user took it out of the list: it stays out
        }
        // Checked before any copying, so a conflict leaves no partial base behind. The base is not
        // recorded as given and is tried again at the next start.
        if (const std::optional<fs::path> inTheWay = supply.FileInTheWay(files)) {
            update.notes.push_back("база " + Quoted(entry.name) + " не добавлена: файл " +
                                   Quoted(inTheWay->string()) + " уже есть, и он другой");
            continue;
        }
        if (!supply.CopyMissing(files)) {
            continue;
        }
        // A last line without an ending would otherwise run together with the new one.
        if (!listBytes.empty() && listBytes.back() != '\n' && listBytes.back() != '\r') {
            listBytes += "\r\n";
        }
        listBytes += userList.onlyUtf8 ? m1::DecodeGameLine(entry.bytes) : entry.bytes;
        listBytes += "\r\n";
        given.insert(entry.bytes);
        ++update.basesAdded;
    }

    // Returning here leaves the record unwritten, so the added bases are not mistaken for ones the
    // user removed.
    if (update.basesAdded > 0 && !m1::ReplaceFileSafely(listPath.string(), listBytes)) {
        update.error = "не удаётся записать список баз " + Quoted(listPath.string());
        return update;
    }
    // A failed write does no harm to listed bases: the next start finds them in the list and
    // records them again.
    if (given != givenBefore) {
        m1::ReplaceFileSafely(givenPath.string(), JoinLines(given));  // only bookkeeping
    }
    update.ok = true;
    return update;
}

}  // namespace launcher
