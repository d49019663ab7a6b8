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

#include "bases/DiskText.h"
#include "bases/TierDocument.h"
#include "engine/BaseFolderLock.h"
#include "engine/Result.h"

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
    // note. A failure when the list itself cannot be read.
    static m1::Result<BaseLibrary> OpenList(const std::string& listPath);
    static m1::Result<BaseLibrary> OpenTierFile(const std::string& path);

    bool HasList() const { return !listPath_.empty(); }
    const std::string& ListPath() const { return listPath_; }
    // The folder of the list (or of the lone file) with its "/", "" for the current one.
    const std::string& Folder() const { return folder_; }
    const std::vector<LibraryBase>& Bases() const { return list_.bases; }
    const std::vector<std::string>& Notes() const { return notes_; }

    const TierDocument& Document(const std::string& path) const { return documents_.at(path); }
    bool HasDocument(const std::string& path) const { return documents_.contains(path); }
    // Sets the document of path, a new one for a path the library had none for.
    void SetDocument(const std::string& path, TierDocument document);
    // The document of path (which the library has) to change in place.
    TierDocument& EditDocument(const std::string& path) { return documents_.at(path); }

    // How the file (a tier file or list.txt) was found when it was last read or saved.
    enum class FileState { Read, Missing, Utf16, NotText };
    FileState StateOf(const std::string& path) const;
    // What the file held as its document reads it when it was last read or saved; nothing for
    // a tier file that is not there.
    const std::string* OnDisk(const std::string& path) const;

    const ListState& List() const { return list_; }
    void SetList(ListState list) { list_ = std::move(list); }

    // Adds a base with three new, empty tier files named after it; its line joins the list,
    // and its files are made, when the library is saved. Its place among the bases, or a
    // failure for a name the list cannot hold or already has.
    m1::Result<size_t> AddBase(const std::string& name);

    // Whether the tier file, or list.txt, holds edits not saved; whether anything does. A file
    // that is not text never counts as changed: it is never written.
    bool FileChanged(const std::string& path) const;
    bool ListChanged() const;
    bool AnyChanged() const;
    // Whether saving writes the file (a tier file or list.txt): changed, missing, or in UTF-16;
    // whether it writes anything; the UTF-16 files it would turn into UTF-8.
    bool WouldWrite(const std::string& path) const;
    bool AnyToWrite() const;
    std::vector<std::string> Utf16ToWrite() const;

    // Writes every file saving writes, holding the folder's lock (waiting at most wait for
    // another writer). A failure at the first that cannot be written (those before it are
    // saved), with the folder's busy text and nothing written, and, before writing anything,
    // when another program has changed one of them since it was read (see ChangedOnDisk).
    m1::Result<> Save(std::chrono::milliseconds wait = m1::kBaseFolderWait);

    // The files (tier files and list.txt) whose bytes on the disk are no longer those read or
    // saved: another program wrote them. Files whose stamp changed but not their bytes are
    // taken as they are.
    std::vector<std::string> ChangedOnDisk();
    // Keeps the document of path (a tier file or list.txt) and takes what the disk holds now as
    // the file it is compared with, so that a save writes over the other program's change.
    m1::Result<> KeepOwn(const std::string& path);
    // The list of bases as list.txt now has it, with the tier files of new bases read; a
    // failure when it cannot be read or the library has no list. The list read becomes the one
    // on the disk.
    m1::Result<ListState> ReadListAgain();

    // Reads the files again (after another program, such as the import, has written them). At
    // the first that cannot be read, a failure; that file keeps its document and what was known
    // of it on the disk, so that the change shows again among ChangedOnDisk.
    m1::Result<> Reload(const std::vector<std::string>& paths);

  private:
    m1::Result<> Load(const std::string& path);
    // The bases of list bytes, their tier files read; what cannot be edited goes to notes_.
    std::vector<LibraryBase> BasesOfList(const std::string& bytes);
    std::vector<std::string> WrittenFiles() const;

    std::string listPath_;
    std::string folder_;
    ListState list_;
    std::string listOnDisk_;
    std::map<std::string, TierDocument> documents_;
    std::map<std::string, std::string> onDisk_;  // a file that is not there yet has no entry
    std::map<std::string, TextForm> forms_;      // the list's among them
    std::map<std::string, DiskStamp> stamps_;    // when each file was read or saved
    std::vector<std::string> notes_;
};

}  // namespace bases
