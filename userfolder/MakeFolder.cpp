/*
 * Walks the normalised path from the top down, making each missing folder and stopping at the
 * first part that blocks the way. FolderToGoThrough judges an entry that already exists, and Blame
 * picks the folder to name for a system error.
 */
#include "userfolder/MakeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "authoring/SourceLines.h"
#include "engine/SystemErrorText.h"

namespace launcher {

namespace fs = std::filesystem;
using authoring::Quoted;

namespace {

// An unreadable link gives an empty name instead of an exception, since this only fills in a
// message.
std::string LinkTarget(const fs::path& link) {
    std::error_code ignored;
    return fs::read_symlink(link, ignored).string();
}

// Whether the existing entry at part is a folder to go on through, and if not, why.
m1::Result<> FolderToGoThrough(const fs::path& part, const struct stat& entry) {
    if (S_ISDIR(entry.st_mode)) {
        return {};
    }
    if (!S_ISLNK(entry.st_mode)) {
        return m1::Problem{Quoted(part.string()) + " — файл, а не папка"};
    }
    // stat follows the whole chain of links, so ENOENT means a missing target; a loop fails with
    // ELOOP and gets the system's text below.
    struct stat followed {};
    if (::stat(part.c_str(), &followed) != 0) {
        if (errno == ENOENT) {
            return m1::Problem{Quoted(part.string()) + " — ссылка на " + Quoted(LinkTarget(part)) +
                               ", которого нет"};
        }
        return m1::Problem{Quoted(part.string()) + ": " + m1::SystemErrorText(errno)};
    }
    if (!S_ISDIR(followed.st_mode)) {
        return m1::Problem{Quoted(part.string()) + " — ссылка на файл " + Quoted(LinkTarget(part)) +
                           ", а не на папку"};
    }
    return {};
}

// An error of the system met at part: a folder one may not enter or write is the one above.
std::string Blame(const fs::path& part, int error) {
    // With EACCES at "/srv/a/b" the message names "/srv/a".
    const bool aboveIsAtFault =
        error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
    const fs::path& atFault = aboveIsAtFault && part.has_parent_path() ? part.parent_path() : part;
    return Quoted(atFault.string()) + ": " + m1::SystemErrorText(error);
}

}  // namespace

m1::Result<> MakeFolder(const std::string& folder) {
    const fs::path whole = fs::path(folder).lexically_normal();
    const auto fail = [&](const std::string& why) {
        return m1::Problem{"не удаётся создать папку " + Quoted(folder) + ": " + why};
    };
    fs::path part;
    for (const fs::path& name : whole) {
        part /= name;
        // "/a/b/" yields "/", "a", "b" and an empty last name; the first and last leave nothing to
        // make.
        if (name.empty() || name == "/") {
            continue;
        }
        struct stat entry {};
        // lstat sees a dangling link as an entry; stat would report it as missing.
        if (::lstat(part.c_str(), &entry) == 0) {
            if (const m1::Result<> through = FolderToGoThrough(part, entry); !through) {
                return fail(through.ProblemText());
            }
            continue;
        }
        if (errno != ENOENT) {
            return fail(Blame(part, errno));
        }
        // EEXIST means something else made the entry since the lstat; the checks that follow
        // decide whether it serves as a folder.
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            return fail(Blame(part, errno));
        }
    }
    struct stat made {};
    if (::stat(whole.c_str(), &made) != 0) {
        return fail(Blame(whole, errno));
    }
    if (!S_ISDIR(made.st_mode)) {
        return fail(Quoted(whole.string()) + " — не папка");
    }
    return {};
}

}  // namespace launcher
