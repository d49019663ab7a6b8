/*
 * Keeps the bases of a list in memory for editing, with each tier file's document, last known disk
 * bytes, text form and disk stamp in maps keyed by path. Load fills those maps, SetDocument and
 * AddBase change only the edited side, and what Save writes follows from comparing that side with
 * the disk side. Save holds the folder's lock while it checks for changes made by others and
 * writes, and it refuses when a file it would write has changed. KeepOwn and Reload settle such a
 * change: the first keeps the edits and takes the disk as the new starting point, the second drops
 * the edits.
 */
#include "bases/BaseLibrary.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/SourceLines.h"
#include "bases/BaseListText.h"
#include "engine/BaseFolderLock.h"
#include "engine/SafeSave.h"
#include "engine/SaveFailure.h"

namespace bases {
// A path that already has a document is not read again, so bases naming the same file share one
// document and unsaved edits survive a second load. Reload takes the entries out first to force a
// read.
m1::Result<> BaseLibrary::Load(const std::string& path) {
    if (documents_.contains(path)) {
        return {};
    }
    const DiskStamp stamp = StampOf(path);  // before the read: a write meanwhile shows later
    m1::Result<std::optional<std::string>> read = authoring::ReadFileBytesIfAny(path);
    if (!read) {
        return read.TakeProblem();
    }
    const std::optional<std::string>& bytes = *read;
    // A file the list names but the folder lacks is an empty one, made when it is first saved.
    DiskText text = ReadDiskText(bytes.value_or(std::string()));
    documents_[path] = TierDocument::FromBytes(text.bytes);
    forms_[path] = text.form;
    // A file gone by the time of the read gets an empty stamp, not the stamp of the file that may
    // still have been there a moment earlier.
    stamps_[path] = bytes ? stamp : DiskStamp{};
    // Only a file that was there gets an entry: no entry means missing, an entry with no bytes
    // means an empty file. StateOf and FileChanged rely on the difference.
    if (bytes) {
        onDisk_[path] = std::move(text.bytes);
    }
    return {};
}

// A bad entry costs only itself: it leaves a note with its line number and the rest go on. Tier
// files loaded before the entry failed stay in the maps, but saving walks the bases, so they are
// not written on its account.
std::vector<LibraryBase> BaseLibrary::BasesOfList(const std::string& bytes) {
    std::vector<LibraryBase> bases;
    const authoring::BaseListFile list = authoring::ReadBaseListBytes(bytes);
    for (const authoring::BaseEntry& entry : list.entries) {
        const std::string where = listPath_ + ":" + std::to_string(entry.line) + ": ";
        if (!entry.hasBar || entry.files.size() < 3) {
            notes_.push_back(where + "база " + authoring::Quoted(entry.name) +
                             " пропущена: у неё названо меньше трёх файлов");
            continue;
        }
        LibraryBase base{entry.name, {}};
        std::string problem;
        // The first problem ends the loop: continue leads back to the condition, which sees the
        // text.
        for (size_t tier = 0; tier < 3 && problem.empty(); ++tier) {
            const std::string& name = entry.files[tier];
            if (!IsPlainFileName(name)) {
                problem = "файл " + authoring::Quoted(name) + " лежит не в папке списка";
                continue;
            }
            const std::string path = Joined(folder_, name);
            if (m1::Result<> loaded = Load(path); !loaded) {
                problem = loaded.ProblemText();
                continue;
            }
            base.tiers.push_back(path);
        }
        if (!problem.empty()) {
            notes_.push_back(where + "база " + authoring::Quoted(entry.name) +
                             " пропущена: " + problem);
            continue;
        }
        bases.push_back(std::move(base));
    }
    return bases;
}

m1::Result<BaseLibrary> BaseLibrary::OpenList(const std::string& listPath) {
    const DiskStamp stamp = StampOf(listPath);
    m1::Result<std::string> bytes = authoring::ReadFileBytes(listPath);
    if (!bytes) {
        return bytes.TakeProblem();
    }
    BaseLibrary library;
    library.listPath_ = listPath;
    // The list's path and folder must be set before BasesOfList runs, which joins the file names
    // to the folder and puts the path into its notes.
    library.folder_ = m1::FolderPrefixOf(listPath);
    DiskText text = ReadDiskText(std::move(*bytes));
    library.forms_[listPath] = text.form;
    library.stamps_[listPath] = stamp;
    // Both copies start equal, so the list counts as unchanged until AddBase. They hold the whole
    // text, lines of skipped bases included.
    library.listOnDisk_ = library.list_.bytes = std::move(text.bytes);
    library.list_.bases = library.BasesOfList(library.list_.bytes);
    return library;
}

// Makes a library with no list path and one base of a single tier, named after the file:
// "base/a.txt" gives "a.txt". Code walking the tiers cannot count on three.
m1::Result<BaseLibrary> BaseLibrary::OpenTierFile(const std::string& path) {
    BaseLibrary library;
    library.folder_ = m1::FolderPrefixOf(path);
    if (m1::Result<> loaded = library.Load(path); !loaded) {
        return loaded.TakeProblem();
    }
    if (!library.onDisk_.contains(path)) {  // opened on its own, the file must be there
        return authoring::MissingFileProblem(path);
    }
    const size_t slash = path.rfind('/');
    library.list_.bases.push_back(
        {slash == std::string::npos ? path : path.substr(slash + 1), {path}});
    return library;
}

void BaseLibrary::SetDocument(const std::string& path, TierDocument document) {
    documents_[path] = std::move(document);
}

// Null means the file was not there when last read. The pointer looks into the library's own
// storage, so KeepOwn or Reload of that path may leave it dangling.
const std::string* BaseLibrary::OnDisk(const std::string& path) const {
    if (path == listPath_) {
        return &listOnDisk_;
    }
    const auto disk = onDisk_.find(path);
    return disk == onDisk_.end() ? nullptr : &disk->second;
}

// The form is asked first and outweighs presence. A file just named by AddBase has neither a form
// nor disk bytes, so it is Missing; the list counts as present, since OpenList fails without it.
BaseLibrary::FileState BaseLibrary::StateOf(const std::string& path) const {
    const auto form = forms_.find(path);
    if (form != forms_.end() && form->second != TextForm::Text) {
        return form->second == TextForm::Utf16 ? FileState::Utf16 : FileState::NotText;
    }
    const bool onDisk = path == listPath_ ? true : onDisk_.contains(path);
    return onDisk ? FileState::Read : FileState::Missing;
}

// Changes memory only; the files and the list line reach the disk with Save. Gives the index of
// the new base.
m1::Result<size_t> BaseLibrary::AddBase(const std::string& name) {
    if (!HasList()) {
        return m1::Problem{"файл вопросов открыт без списка баз: новую базу добавить некуда"};
    }
    if (StateOf(listPath_) == FileState::NotText) {
        return m1::Problem{"список баз не текст: в него ничего не пишется"};
    }
    if (!IsUsableBaseName(name)) {
        return m1::Problem{"название базы не может быть пустым и не может содержать «|»"};
    }
    std::set<std::string> taken;
    for (const LibraryBase& base : list_.bases) {
        if (base.name == name) {
            return m1::Problem{"база " + authoring::Quoted(name) + " уже есть в списке"};
        }
        for (const std::string& path : base.tiers) {
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is
            // taken as the name.
            taken.insert(path.substr(path.rfind('/') + 1));
        }
    }
    // The list text is read again because skipped bases are absent from list_.bases, yet their
    // file names must not be given to the new base.
    for (const authoring::BaseEntry& entry : authoring::ReadBaseListBytes(list_.bytes).entries) {
        taken.insert(entry.files.begin(), entry.files.end());
    }
    const std::array<std::string, 3> files = NewBaseFiles(folder_, name, taken);
    LibraryBase base{name, {}};
    for (const std::string& file : files) {
        const std::string path = Joined(folder_, file);
        // Makes an empty document without replacing one already loaded. With no disk bytes beside
        // it the file is Missing, so Save creates it even if no question is added.
        documents_.try_emplace(path);
        base.tiers.push_back(path);
    }
    list_.bytes = ListWithBase(list_.bytes, BaseLine(name, files));
    list_.bases.push_back(std::move(base));
    return list_.bases.size() - 1;
}

// The path must have a document, or at() throws. A file not on disk counts as changed only once
// its document has bytes; WouldWrite covers the empty one.
bool BaseLibrary::FileChanged(const std::string& path) const {
    if (StateOf(path) == FileState::NotText) {
        return false;
    }
    const auto disk = onDisk_.find(path);
    const std::string& bytes = documents_.at(path).Bytes();
    return disk == onDisk_.end() ? !bytes.empty() : bytes != disk->second;
}

bool BaseLibrary::ListChanged() const {
    return HasList() && StateOf(listPath_) != FileState::NotText && list_.bytes != listOnDisk_;
}

bool BaseLibrary::AnyChanged() const {
    if (ListChanged()) {
        return true;
    }
    for (const LibraryBase& base : list_.bases) {
        for (const std::string& path : base.tiers) {
            if (FileChanged(path)) {
                return true;
            }
        }
    }
    return false;
}

// Wider than FileChanged: a missing file is to be made and a UTF-16 one rewritten even when nobody
// edited them.
bool BaseLibrary::WouldWrite(const std::string& path) const {
    if (path == listPath_) {
        return ListChanged() || (HasList() && StateOf(path) == FileState::Utf16);
    }
    const FileState state = StateOf(path);
    return state != FileState::NotText &&
           (state == FileState::Missing || state == FileState::Utf16 || FileChanged(path));
}

// Each path comes once, in the order the bases first name it, even when several bases share it.
std::vector<std::string> BaseLibrary::WrittenFiles() const {
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const LibraryBase& base : list_.bases) {
        for (const std::string& path : base.tiers) {
            if (seen.insert(path).second && WouldWrite(path)) {
                files.push_back(path);
            }
        }
    }
    if (HasList() && WouldWrite(listPath_)) {
        files.push_back(listPath_);  // last: the list names only files that are there
    }
    return files;
}

// True exactly when WrittenFiles would not be empty.
bool BaseLibrary::AnyToWrite() const {
    // The states first: they cost nothing, while a changed document is put together to tell.
    for (const LibraryBase& base : list_.bases) {
        for (const std::string& path : base.tiers) {
            const FileState state = StateOf(path);
            if (state == FileState::Missing || state == FileState::Utf16) {
                return true;
            }
        }
    }
    return (HasList() && StateOf(listPath_) == FileState::Utf16) || AnyChanged();
}

// Ask before Save, which marks each file it writes as plain text.
std::vector<std::string> BaseLibrary::Utf16ToWrite() const {
    std::vector<std::string> files;
    for (const std::string& path : WrittenFiles()) {
        if (StateOf(path) == FileState::Utf16) {
            files.push_back(path);
        }
    }
    return files;
}

// Files are replaced one at a time and recorded at once. A failure leaves the earlier ones saved,
// and a repeated Save takes up only the rest; the list, being last, is not reached when a tier
// file fails.
m1::Result<> BaseLibrary::Save(std::chrono::milliseconds wait) {
    const std::vector<std::string> files = WrittenFiles();
    if (files.empty()) {
        return {};
    }
    // The folder's one writer from the check for others' changes to the last file written: an
    // import meanwhile waits.
    std::string folder = folder_.empty() ? "." : folder_;
    // "base/" becomes "base", while the root "/" stays as it is.
    if (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    const m1::FileLock lock = m1::LockBaseFolder(folder, wait);
    if (!lock.Held()) {
        // A lock file that cannot be made (a read-only folder, a full disk) stops the writes
        // for the same reason: it is said as theirs.
        const int why = errno;
        return m1::Problem{lock.Busy() ? m1::BaseBusyText(folder)
                                       : files.front() + ": не удаётся записать файл: " +
                                             m1::SaveFailureText(files.front(), why)};
    }
    std::vector<std::string> changedOnDisk;
    // Only files about to be written matter here: a change by others to a file without edits does
    // not stop the save.
    for (const std::string& path : ChangedOnDisk()) {
        if (std::find(files.begin(), files.end(), path) != files.end()) {
            changedOnDisk.push_back(path);
        }
    }
    if (!changedOnDisk.empty()) {
        return m1::Problem{changedOnDisk.front() +
                           ": файл изменён другой программой после того, как был прочитан; "
                           "ничего не сохранено"};
    }
    for (const std::string& path : files) {
        const bool list = path == listPath_;
        const std::string bytes = list ? list_.bytes : documents_.at(path).Bytes();
        if (!m1::ReplaceFileSafely(path, bytes)) {
            return m1::Problem{path +
                               ": не удаётся записать файл: " + m1::SaveFailureText(path, errno)};
        }
        // Form, stamp and bytes move together, so the file no longer needs writing and
        // ChangedOnDisk does not take this write for someone else's.
        forms_[path] = TextForm::Text;
        stamps_[path] = StampOf(path);
        if (list) {
            listOnDisk_ = bytes;
        } else {
            onDisk_[path] = bytes;
            documents_.at(path) = TierDocument::FromBytes(bytes);
        }
    }
    return {};
}

// Equal stamps settle a file without reading it; otherwise its bytes are compared with those last
// known.
std::vector<std::string> BaseLibrary::ChangedOnDisk() {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const LibraryBase& base : list_.bases) {
        for (const std::string& path : base.tiers) {
            if (seen.insert(path).second) {
                paths.push_back(path);
            }
        }
    }
    if (HasList()) {
        paths.push_back(listPath_);
    }
    std::vector<std::string> changed;
    for (const std::string& path : paths) {
        const DiskStamp now = StampOf(path);
        if (now == stamps_[path]) {
            continue;
        }
        const bool list = path == listPath_;
        const auto known = onDisk_.find(path);
        // No value means there was no file, unlike an empty string. A file that has since
        // appeared, even an empty one, or has been deleted therefore differs.
        const std::optional<std::string> had =
            list ? std::optional<std::string>(listOnDisk_)
                 : (known == onDisk_.end() ? std::nullopt : std::optional(known->second));
        // A file that cannot be read now counts as changed: its bytes are not known to be had.
        m1::Result<std::optional<std::string>> bytes = authoring::ReadFileBytesIfAny(path);
        std::optional<std::string> text;
        if (bytes && *bytes) {
            text = ReadDiskText(std::move(**bytes)).bytes;
        }
        if (bytes && text == had) {
            stamps_[path] = now;  // touched, or written with the same bytes
            continue;
        }
        changed.push_back(path);
    }
    return changed;
}

// Moves only the disk side. With "A" read, "B" edited and "C" now on disk, the known bytes become
// "C", the document stays "B", and the next Save writes "B" over "C".
m1::Result<> BaseLibrary::KeepOwn(const std::string& path) {
    const DiskStamp stamp = StampOf(path);
    m1::Result<std::optional<std::string>> read = authoring::ReadFileBytesIfAny(path);
    if (!read) {
        return read.TakeProblem();
    }
    std::optional<std::string>& bytes = *read;
    stamps_[path] = bytes ? stamp : DiskStamp{};
    DiskText text = ReadDiskText(bytes.value_or(std::string()));
    forms_[path] = text.form;
    if (path == listPath_) {
        listOnDisk_ = std::move(text.bytes);
    } else if (bytes) {
        onDisk_[path] = std::move(text.bytes);
    } else {
        // The file was deleted meanwhile: without an entry it is no longer taken as present, so
        // Save can make it again.
        onDisk_.erase(path);
    }
    return {};
}

// The list on disk is returned, not put into list_, so until the caller takes it over the
// library's own text may count as changed. Newly named files are loaded on the way; documents
// already held keep their edits.
m1::Result<ListState> BaseLibrary::ReadListAgain() {
    if (!HasList()) {
        return m1::Problem{"файл вопросов открыт без списка баз"};
    }
    const DiskStamp stamp = StampOf(listPath_);
    m1::Result<std::string> bytes = authoring::ReadFileBytes(listPath_);
    if (!bytes) {
        return bytes.TakeProblem();
    }
    DiskText text = ReadDiskText(std::move(*bytes));
    notes_.clear();  // said again for the list as it is now
    stamps_[listPath_] = stamp;
    forms_[listPath_] = text.form;
    listOnDisk_ = text.bytes;
    ListState list;
    list.bases = BasesOfList(text.bytes);
    list.bytes = std::move(text.bytes);
    return list;
}

// Unsaved edits of these paths are lost. The paths go in turn, and the first failure stops the
// rest: those before it are already reloaded, those after it untouched.
m1::Result<> BaseLibrary::Reload(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Kept until the file is read: one that cannot be read keeps what the library had.
        auto document = documents_.extract(path);
        auto disk = onDisk_.extract(path);
        auto form = forms_.extract(path);
        auto stamp = stamps_.extract(path);
        if (m1::Result<> loaded = Load(path); !loaded) {
            // Load stores nothing until its read succeeds, so the keys are free and the old
            // entries go back whole. Inserting an empty node, as for a file that had no disk
            // bytes, does nothing.
            documents_.insert(std::move(document));
            onDisk_.insert(std::move(disk));
            forms_.insert(std::move(form));
            stamps_.insert(std::move(stamp));
            return loaded;
        }
    }
    return {};
}

}  // namespace bases
