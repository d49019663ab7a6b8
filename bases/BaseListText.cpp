/*
 * Works out what a new base adds to the list: NewBaseFiles picks three file names, BaseLine joins
 * them with the display name, and ListWithBase puts that line after the list's bytes. The disk is
 * only asked which names exist; nothing here writes to it.
 */
#include "bases/BaseListText.h"

#include <filesystem>

#include "authoring/BaseList.h"
#include "authoring/FileStem.h"
#include "bases/FileLines.h"

namespace bases {

bool IsUsableBaseName(const std::string& name) {
    return !IsBlankText(name) && name.find_first_of("|\r\n") == std::string::npos;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string BaseLine(const std::string& name, const std::array<std::string, 3>& files) {
    return name + "|" + files[0] + ":" + files[1] + ":" + files[2];
}

std::string ListWithBase(std::string listBytes, const std::string& line) {
    const authoring::BaseListFile list = authoring::ReadBaseListBytes(listBytes);
    const bool fits = KeepsInCp1251(line);
    // A list with no Windows-1251 line keeps its bytes as they are; otherwise its lines are
    // decoded first, so that one file does not mix two encodings.
    if (!fits && list.anyCp1251) {
        listBytes = WithUtf8Lines(listBytes);
    }
    // Without this a last line that has no end would run into the new one. A lone CR counts as an
    // end, as in LinesWithEnds.
    if (!listBytes.empty() && !listBytes.ends_with('\n') && !listBytes.ends_with('\r')) {
        listBytes += kCrLf;
    }
    listBytes += EncodeLine(line, !fits || list.anyUtf8);
    listBytes += kCrLf;
    return listBytes;
}

std::array<std::string, 3> NewBaseFiles(const std::string& folder, const std::string& name,
                                        const std::set<std::string>& taken) {
    const std::string stem = authoring::FileStem(name);
    std::array<std::string, 3> files;
    // The three names are taken or refused together: for the stem "ab", one existing ab2.txt moves
    // all three on to ab_21.txt, ab_22.txt and ab_23.txt.
    for (int32_t attempt = 1;; ++attempt) {
        const std::string candidate = attempt == 1 ? stem : stem + "_" + std::to_string(attempt);
        bool free = true;
        for (size_t t = 0; t < 3; ++t) {
            files[t] = candidate + std::to_string(t + 1) + ".txt";
            const std::string path = Joined(folder, files[t]);
            // A link counts as there, even one to nothing. A path that cannot be examined
            // counts as free: its folder cannot be written either, so the write fails there.
            std::error_code error;
            const auto type = std::filesystem::symlink_status(path, error).type();
            free = free && !taken.contains(files[t]) &&
                   (type == std::filesystem::file_type::not_found ||
                    type == std::filesystem::file_type::none);
        }
        if (free) {
            return files;
        }
    }
}

}  // namespace bases
