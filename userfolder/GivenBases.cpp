/*
 * Turns the record of given bases from text into sets and back. Both line forms end up in the same
 * sets, but only the short form is written, so saving converts an older file.
 */
#include "userfolder/GivenBases.h"

#include "authoring/BaseList.h"
#include "authoring/SourceLines.h"
#include "engine/TextEncoding.h"
#include "engine/m1.h"

namespace launcher {

void GivenBases::Add(const std::vector<std::string>& baseFiles) {
    // As sets, both members ignore repeats, so adding a base again changes nothing.
    bases.insert(baseFiles);
    files.insert(baseFiles.begin(), baseFiles.end());
}

GivenBases ParseGivenBases(const std::string& bytes) {
    GivenBases given;
    for (const authoring::SourceLine& line : authoring::SplitLines(bytes)) {
        if (line.text.empty()) {
            continue;
        }
        // A file name never holds "|": list.txt cuts its fields there first.
        if (line.text.find('|') != std::string::npos) {
            for (const authoring::BaseEntry& entry :
                 authoring::ReadBaseListBytes(std::string(line.text)).entries) {
                given.Add(entry.files);
            }
            continue;
        }
        std::vector<std::string> files;
        m1::SplitFields(m1::DecodeGameLine(line.text), ":", files);
        given.Add(files);
    }
    return given;
}

std::string GivenBasesBytes(const GivenBases& given) {
    std::string bytes;
    // The set iterates in sorted order, so equal records give equal bytes; {"a.txt", "b.txt"}
    // becomes the line "a.txt:b.txt".
    for (const std::vector<std::string>& files : given.bases) {
        for (size_t i = 0; i < files.size(); ++i) {
            bytes += (i == 0 ? "" : ":") + files[i];
        }
        bytes += '\n';
    }
    return bytes;
}

}  // namespace launcher
