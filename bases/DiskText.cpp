/*
 * Sorts a file's raw bytes into text, UTF-16 or not text, and takes the stamp by which a later
 * change is noticed. ReadDiskText looks at the byte order mark first, decodes UTF-16 through
 * Utf16AsUtf8 and PutUtf8, and then searches the result for control bytes. Bytes that fail on the
 * way are handed back unchanged as NotText.
 */
#include "bases/DiskText.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/TextEncoding.h"

namespace bases {
namespace {

// Bytes a text file never holds: NUL and the control bytes other than tab, the line ends, form
// and line feeds, DOS's end-of-file mark and escape.
bool IsForeignByte(unsigned char c) {
    // Bytes from 0x80 up pass too: they are letters in Windows-1251 and parts of longer characters
    // in UTF-8.
    if (c >= 0x20) {
        return false;
    }
    switch (c) {
        case '\t':
        case '\n':
        case '\r':
        case '\f':
        case '\v':
        case 0x1A:
        case 0x1B:
            return false;
        default:
            return true;
    }
}

bool HasForeignBytes(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return IsForeignByte(static_cast<unsigned char>(c)); });
}

// The caller passes no surrogates and nothing above 0x10FFFF. U+0416, for example, takes the
// two-byte branch and becomes 0xD0 0x96.
void PutUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its byte order mark as UTF-8, or nothing when it is not whole UTF-16 (an odd
// byte at the end, a surrogate without its pair).
std::optional<std::string> Utf16AsUtf8(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto unit = [&](size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<uint32_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    };
    std::string out;
    // Room for the worst case: a two-byte unit gives at most three bytes of UTF-8, and a four-byte
    // pair gives four.
    out.reserve(bytes.size() * 3 / 2);
    for (size_t at = 0; at < bytes.size(); at += 2) {
        const uint32_t high = unit(at);
        if (high >= 0xDC00 && high <= 0xDFFF) {
            return std::nullopt;
        }
        if (high >= 0xD800 && high <= 0xDBFF) {
            if (at + 2 >= bytes.size()) {
                return std::nullopt;
            }
            const uint32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::nullopt;
            }
            // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step after it, with the loop's own, passes both halves.
            PutUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
            at += 2;
            continue;
        }
        PutUtf8(out, high);
    }
    return out;
}

}  // namespace

DiskText ReadDiskText(std::string raw) {
    const std::string_view view(raw);
    // The little-endian UTF-32 mark begins with the UTF-16 one, so it has to be ruled out first;
    // such a file then ends as NotText through its NUL bytes. The length 4 is given because a
    // plain literal would stop at the first NUL.
    const bool utf32 = view.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
                       view.starts_with(std::string_view("\0\0\xFE\xFF", 4));
    const bool littleEndian = view.starts_with("\xFF\xFE");
    if (!utf32 && (littleEndian || view.starts_with("\xFE\xFF"))) {
        std::optional<std::string> text = Utf16AsUtf8(view.substr(2), littleEndian);
        // The decoded text is searched, not the raw bytes, since Latin letters in UTF-16 have a
        // zero byte each.
        if (text && !HasForeignBytes(*text)) {
            return {TextForm::Utf16, std::string(m1::kUtf8ByteOrderMark) + *text};
        }
        return {TextForm::NotText, std::move(raw)};
    }
    const TextForm form = HasForeignBytes(view) ? TextForm::NotText : TextForm::Text;
    return {form, std::move(raw)};
}

std::string FormWord(TextForm form) {
    switch (form) {
        case TextForm::Text:
            return {};
        case TextForm::Utf16:
            return "файл в UTF-16, которого игра не читает: сохранится в UTF-8";
        case TextForm::NotText:
            return "не текст (в файле есть нулевые или управляющие байты): только для чтения";
    }
    return {};
}

DiskStamp StampOf(const std::string& nativePath) {
    struct stat info {};
    // Any failure of stat, not just an absent file, gives the missing stamp.
    if (::stat(nativePath.c_str(), &info) != 0) {
        return {};
    }
    // Device and inode help tell apart a file put in place of another with the same size and time.
    return {true, static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace bases
