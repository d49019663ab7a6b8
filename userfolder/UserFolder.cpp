#include "userfolder/UserFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/SourceLines.h"
#include "bases/BaseListText.h"
#include "engine/BaseFolderLock.h"
#include "engine/SafeSave.h"
#include "engine/SystemErrorText.h"
#include "engine/TextEncoding.h"
#include "userfolder/GivenBases.h"
#include "userfolder/MakeFolder.h"

namespace launcher {

namespace fs = std::filesystem;
using authoring::Quoted;

namespace {

bool IsAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

// Anything at the path, a dangling link included: such a name belongs to the user.
bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// A file name from list.txt as a path inside base/: "\" separates folders, as in the game. A
// name that would leave the folder is no tier file of ours.
std::optional<fs::path> InsideBase(const std::string& gameName) {
    std::string name = gameName;
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path path = fs::path(name).lexically_normal();
    if (name.empty() || path.is_absolute() || path.empty() || *path.begin() == ".." ||
        path.filename().empty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> ReadWhole(const fs::path& path) {
    m1::Result<std::string> bytes = authoring::ReadFileBytes(path.string());
    return bytes ? std::optional<std::string>(*std::move(bytes)) : std::nullopt;
}

// Whether a folder the game or the launcher writes in can be written.
m1::Result<> Writable(const fs::path& folder) {
    if (::access(folder.c_str(), W_OK) == 0) {
        return {};
    }
    return m1::Problem{"папка " + Quoted(folder.string()) +
                       " недоступна для записи: " + m1::SystemErrorText(errno)};
}

// Whether list.txt can take a new line. A list its owner made read-only is left as it is,
// though the folder would let a save rename a new file over it.
m1::Result<> ListWritable(const fs::path& list) {
    const std::string target = m1::FileReplacedBySave(list.string());
    if ((::access(target.c_str(), W_OK) != 0 && errno != ENOENT) ||
        ::access(m1::FolderOf(target).c_str(), W_OK) != 0) {
        return m1::Problem{"список баз " + Quoted(list.string()) +
                           " закрыт для записи: " + m1::SystemErrorText(errno)};
    }
    return {};
}

// Writes a file whole. A failed save leaves errno as its failing call set it and nothing of the
// new file behind.
m1::Result<> Save(const fs::path& path, const std::string& bytes) {
    errno = 0;
    if (m1::ReplaceFileSafely(path.string(), bytes)) {
        return {};
    }
    const int error = errno;
    return m1::Problem{"файл " + Quoted(path.string()) + " не записан" +
                       (error != 0 ? ": " + m1::SystemErrorText(error) : std::string())};
}

// What the user's own list.txt names: the display names and every file.
struct UserList {
    bool exists = false;
    bool readable = false;
    std::string bytes;
    std::set<std::string> names;
    std::set<std::vector<std::string>> fileLists;
    std::set<std::string> files;
};

UserList ReadUserList(const fs::path& path) {
    UserList list;
    list.exists = Exists(path);
    if (!list.exists) {
        list.readable = true;
        return list;
    }
    const authoring::BaseListFile file = authoring::ReadBaseList(path.string());
    std::optional<std::string> bytes = ReadWhole(path);
    if (!file.opened || !bytes) {
        return list;
    }
    list.readable = true;
    list.bytes = std::move(*bytes);
    for (const authoring::BaseEntry& entry : file.entries) {
        list.names.insert(entry.name);
        list.fileLists.insert(entry.files);
        list.files.insert(entry.files.begin(), entry.files.end());
    }
    return list;
}

class FolderSupply {
  public:
    FolderSupply(const fs::path& shipped, const fs::path& user) : shipped_(shipped), user_(user) {}

    // Copies each shipped file the user lacks, adding what it copied to copied (relative to the
    // user's folder). When one cannot be copied, the files this call copied are removed again
    // and the result says why.
    m1::Result<> CopyMissing(const std::vector<fs::path>& files, std::vector<std::string>& copied) {
        std::vector<std::string> now;
        for (const fs::path& file : files) {
            const fs::path target = user_ / "base" / file;
            if (Exists(target)) {
                continue;
            }
            if (m1::Result<> done = CopyOne(file, target); !done) {
                Remove(now);
                return done;
            }
            now.push_back((fs::path("base") / file).string());
        }
        copied.insert(copied.end(), now.begin(), now.end());
        return {};
    }

    // Takes out again files that CopyMissing brought in.
    void Remove(const std::vector<std::string>& copied) const {
        for (const std::string& file : copied) {
            std::error_code ignored;
            fs::remove(user_ / file, ignored);
        }
    }

    // The first of the files that the user has with other contents than the shipped one.
    std::optional<fs::path> FileInTheWay(const std::vector<fs::path>& files) const {
        for (const fs::path& file : files) {
            const fs::path target = user_ / "base" / file;
            if (Exists(target) && ReadWhole(target) != ReadWhole(shipped_ / file)) {
                return target;
            }
        }
        return std::nullopt;
    }

  private:
    m1::Result<> CopyOne(const fs::path& file, const fs::path& target) const {
        const m1::Result<std::string> bytes = authoring::ReadFileBytes((shipped_ / file).string());
        if (!bytes) {
            return m1::Problem{"не прочитан файл " + bytes.ProblemText()};
        }
        std::error_code ignored;
        fs::create_directories(target.parent_path(), ignored);
        return Save(target, *bytes);
    }

    fs::path shipped_;
    fs::path user_;
};

// A shipped base the game could play: its files as paths inside base/, or nothing.
std::optional<std::vector<fs::path>> PlayableFiles(const authoring::BaseEntry& entry) {
    std::vector<fs::path> files;
    for (const std::string& name : entry.files) {
        const std::optional<fs::path> file = InsideBase(name);
        if (!file) {
            return std::nullopt;
        }
        files.push_back(*file);
    }
    if (files.empty()) {
        return std::nullopt;
    }
    return files;
}

}  // namespace

std::string UserGameFolder(const char* xdgDataHome, const char* home) {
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
        update.done =
            m1::Problem{"нет базы вопросов игры: " + Quoted((shipped / "list.txt").string()) +
                        " не найден — переустановите игру"};
        return update;
    }
    update.done = MakeFolder(base.string());
    if (update.done) {
        update.done = Writable(user);
    }
    if (update.done) {
        update.done = Writable(base);
    }
    if (!update.done) {
        return update;
    }
    // Held to the end: the editor or an import may be writing this folder too.
    const m1::FileLock lock = m1::LockBaseFolder(base.string());
    if (!lock.Held()) {
        const std::string lockFile =
            m1::FileLock::LockFileOf(m1::BaseFolderLockTarget(base.string()));
        update.done =
            m1::Problem{m1::IsRegularFileOrMissing(lockFile)
                            ? m1::BaseBusyText(base.string())
                            : "файл блокировки " + Quoted(lockFile) + " — не обычный файл"};
        return update;
    }

    const fs::path givenPath = user / kGivenBasesFile;
    GivenBases given = ParseGivenBases(ReadWhole(givenPath).value_or(std::string()));
    const std::set<std::vector<std::string>> givenBefore = given.bases;

    const fs::path listPath = base / "list.txt";
    const UserList userList = ReadUserList(listPath);
    const bool firstStart = !userList.exists;
    if (!userList.readable) {
        update.notes.push_back("список баз " + Quoted(listPath.string()) +
                               " не читается — новые базы не добавлены");
    }
    const m1::Result<> listOpen = userList.exists ? ListWritable(listPath) : m1::Result<>();
    FolderSupply supply(shipped, user);
    std::string listBytes = userList.bytes;
    std::vector<std::string> newBaseFiles;  // copied for the bases added to the list
    std::vector<std::vector<std::string>> newBases;

    for (const authoring::BaseEntry& entry : shippedList.entries) {
        const std::optional<std::vector<fs::path>> files = PlayableFiles(entry);
        if (!files) {
            continue;
        }
        const bool listed =
            userList.names.count(entry.name) > 0 || userList.fileLists.count(entry.files) > 0;
        if (listed) {
            std::vector<fs::path> named;  // only what the user's own list still names
            for (size_t i = 0; i < files->size(); ++i) {
                if (userList.files.count(entry.files[i]) > 0) {
                    named.push_back((*files)[i]);
                }
            }
            if (const m1::Result<> copied = supply.CopyMissing(named, update.copied); !copied) {
                update.notes.push_back("база " + Quoted(entry.name) + ": " + copied.ProblemText());
            }
            given.Add(entry.files);
            continue;
        }
        const bool newToThePlayer =
            std::any_of(entry.files.begin(), entry.files.end(), [&](const std::string& file) {
                return given.files.count(file) == 0 && userList.files.count(file) == 0;
            });
        if (!newToThePlayer || !userList.readable) {
            continue;  // the user took it out of the list, or has it under another name
        }
        if (const std::optional<fs::path> inTheWay = supply.FileInTheWay(*files)) {
            update.notes.push_back("база " + Quoted(entry.name) + " не добавлена: файл " +
                                   Quoted(inTheWay->string()) + " уже есть, и он другой");
            continue;
        }
        if (!listOpen) {
            update.notes.push_back("база " + Quoted(entry.name) +
                                   " не добавлена: " + listOpen.ProblemText());
            continue;
        }
        if (const m1::Result<> copied = supply.CopyMissing(*files, newBaseFiles); !copied) {
            if (firstStart) {
                // No list yet: a game with some of the bases, or none, would pass for a whole one.
                supply.Remove(newBaseFiles);
                update.done = m1::Problem{"базы игры не скопированы в " + Quoted(base.string()) +
                                          ": " + copied.ProblemText()};
                return update;
            }
            update.notes.push_back("база " + Quoted(entry.name) +
                                   " не добавлена: " + copied.ProblemText());
            continue;
        }
        listBytes = bases::ListWithBase(std::move(listBytes), m1::DecodeGameLine(entry.bytes));
        newBases.push_back(entry.files);
        ++update.basesAdded;
    }

    if (update.basesAdded > 0) {
        if (const m1::Result<> saved = Save(listPath, listBytes); !saved) {
            supply.Remove(newBaseFiles);
            if (firstStart) {
                update.done = m1::Problem{"базы игры не скопированы в " + Quoted(base.string()) +
                                          ": " + saved.ProblemText()};
                return update;
            }
            update.notes.push_back("новые базы не добавлены: " + saved.ProblemText());
            update.basesAdded = 0;
            newBases.clear();
        } else {
            update.copied.insert(update.copied.end(), newBaseFiles.begin(), newBaseFiles.end());
        }
    }
    for (const std::vector<std::string>& files : newBases) {
        given.Add(files);
    }
    if (given.bases != givenBefore) {
        (void)Save(givenPath, GivenBasesBytes(given));  // only bookkeeping
    }
    return update;
}

}  // namespace launcher
