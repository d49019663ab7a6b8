// What a base file on the disk holds as text the editor can work on. A file in UTF-16 with its
// byte order mark (as Windows Notepad writes «Юникод») is read as its text, and saved in UTF-8
// only when the author agrees; a file with NUL bytes or control bytes no text has (a picture, an
// archive, UTF-16 without its mark) is shown but never written over. The stamp of a file tells,
// cheaply, whether another program may have written it since it was read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bases {

enum class TextForm {
    Text,     // the game's own: Windows-1251 or UTF-8
    Utf16,    // UTF-16 with a byte order mark: read as UTF-8, written as UTF-8
    NotText,  // cannot be read as text: read-only
};

struct DiskText {
    TextForm form = TextForm::Text;
    // What a document is made from: the bytes themselves, UTF-16 turned into UTF-8 (with the
    // UTF-8 byte order mark, which keeps the file in UTF-8), or the bytes of a file that is not
    // text as they are.
    std::string bytes;
};

DiskText ReadDiskText(std::string raw);

// The author's word for a file that is not in the game's own form, "" for one that is.
std::string FormWord(TextForm form);

// Size, time of the last change and identity of a file, or missing.
struct DiskStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t changedNs = 0;
    uint64_t device = 0;
    uint64_t inode = 0;

    bool operator==(const DiskStamp&) const = default;
};

// The stamp of the file a path names (links followed); missing when it is not there.
DiskStamp StampOf(const std::string& nativePath);

}  // namespace bases
