// The bases an editor works on: those of a folder's list.txt, or one tier file opened on its
// own. Each tier file is held as a document beside the bytes the disk has, so that what has
// changed is known file by file, and saving writes just those files — the tier files first and
// the list last, each replaced in one step.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bases/TierDocument.h"
#include "engine/BaseFolderLock.h"

namespace bases {

struct LibraryBase {
    std::string name;                // the display name (UTF-8); a lone file's own name
    std::vector<std::string> tiers;  // the paths of its tier files: three, or one for a lone file

    bool operator==(const LibraryBase&) const = default;
};

// The part of a library that adding a base changes; kept whole so that it can be undone.
struct ListState {
    std::vector<LibraryBase> bases;
    std::string bytes;  // what list.txt is to hold

    bool operator==(const ListState&) const = default;
};

class BaseLibrary {
  public:
    // listPath and every tier file its bases name; a base that cannot be edited (fewer than
    // three files, a file outside the folder or one that cannot be read) is left out with a
    // note. Nothing, with failure said, when the list itself cannot be read.
    static std::optional<BaseLibrary> OpenList(const std::string& listPath, std::string& failure);
    static std::optional<BaseLibrary> OpenTierFile(const std::string& path, std::string& failure);

    bool HasList() const { return !listPath_.empty(); }
    const std::string& ListPath() const { return listPath_; }
    // The folder of the list (or of the lone file) with its "/", "" for the current one.
    const std::string& Folder() const { return folder_; }
    const std::vector<LibraryBase>& Bases() const { return list_.bases; }
    const std::vector<std::string>& Notes() const { return notes_; }

    const TierDocument& Document(const std::string& path) const { return documents_.at(path); }
    void SetDocument(const std::string& path, TierDocument document);

    const ListState& List() const { return list_; }
    void SetList(ListState list) { list_ = std::move(list); }

    // Adds a base with three new, empty tier files named after it; its line joins the list,
    // and its files are made, when the library is saved. Nothing, with failure said, for a name
    // the list cannot hold or already has.
    std::optional<size_t> AddBase(const std::string& name, std::string& failure);

    // Whether saving would write the tier file, or list.txt; whether it would write anything.
    bool FileChanged(const std::string& path) const;
    bool ListChanged() const;
    bool AnyChanged() const;

    // Writes every changed file, holding the folder's lock (waiting at most wait for another
    // writer); false with failure said at the first that cannot be written (those before it
    // are saved), or with the folder's busy text and nothing written.
    bool Save(std::string& failure, std::chrono::milliseconds wait = m1::kBaseFolderWait);

    // Reads the files again (after another program, such as the import, has written them).
    bool Reload(const std::vector<std::string>& paths, std::string& failure);

  private:
    bool Load(const std::string& path, std::string& failure);

    std::string listPath_;
    std::string folder_;
    ListState list_;
    std::string listOnDisk_;
    std::map<std::string, TierDocument> documents_;
    std::map<std::string, std::string> onDisk_;  // a file that is not there yet has no entry
    std::vector<std::string> notes_;
};

}  // namespace bases
