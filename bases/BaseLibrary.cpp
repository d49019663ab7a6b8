#include "bases/BaseLibrary.h"

#include <cerrno>
#include <set>

#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/SourceLines.h"
#include "bases/BaseListText.h"
#include "engine/SafeSave.h"
#include "engine/SaveFailure.h"

namespace bases {
bool BaseLibrary::Load(const std::string& path, std::string& failure) {
    if (documents_.contains(path)) {
        return true;
    }
    authoring::ReadFailure why = authoring::ReadFailure::None;
    const std::optional<std::string> bytes = authoring::ReadFileBytes(path, why);
    if (!bytes && why != authoring::ReadFailure::Missing) {
        failure = path + ": " + authoring::FailureText(why);
        return false;
    }
    // A file the list names but the folder lacks is an empty one, made when it is first saved.
    documents_[path] = TierDocument::FromBytes(bytes.value_or(std::string()));
    if (bytes) {
        onDisk_[path] = *bytes;
    }
    return true;
}

std::optional<BaseLibrary> BaseLibrary::OpenList(const std::string& listPath,
                                                 std::string& failure) {
    authoring::ReadFailure why = authoring::ReadFailure::None;
    const std::optional<std::string> bytes = authoring::ReadFileBytes(listPath, why);
    if (!bytes) {
        failure = listPath + ": " + authoring::FailureText(why);
        return std::nullopt;
    }
    BaseLibrary library;
    library.listPath_ = listPath;
    library.folder_ = authoring::FolderOf(listPath);
    library.listOnDisk_ = library.list_.bytes = *bytes;
    const authoring::BaseListFile list = authoring::ReadBaseListBytes(*bytes);
    for (const authoring::BaseEntry& entry : list.entries) {
        const std::string where = listPath + ":" + std::to_string(entry.line) + ": ";
        if (!entry.hasBar || entry.files.size() < 3) {
            library.notes_.push_back(where + "база " + authoring::Quoted(entry.name) +
                                     " пропущена: у неё названо меньше трёх файлов");
            continue;
        }
        LibraryBase base{entry.name, {}};
        std::string problem;
        for (size_t tier = 0; tier < 3 && problem.empty(); ++tier) {
            const std::string& name = entry.files[tier];
            if (!IsPlainFileName(name)) {
                problem = "файл " + authoring::Quoted(name) + " лежит не в папке списка";
                continue;
            }
            const std::string path = Joined(library.folder_, name);
            if (!library.Load(path, problem)) {
                continue;
            }
            base.tiers.push_back(path);
        }
        if (!problem.empty()) {
            library.notes_.push_back(where + "база " + authoring::Quoted(entry.name) +
                                     " пропущена: " + problem);
            continue;
        }
        library.list_.bases.push_back(std::move(base));
    }
    return library;
}

std::optional<BaseLibrary> BaseLibrary::OpenTierFile(const std::string& path,
                                                     std::string& failure) {
    BaseLibrary library;
    library.folder_ = authoring::FolderOf(path);
    if (!library.Load(path, failure)) {
        return std::nullopt;
    }
    if (!library.onDisk_.contains(path)) {  // opened on its own, the file must be there
        failure = path + ": " + authoring::FailureText(authoring::ReadFailure::Missing);
        return std::nullopt;
    }
    const size_t slash = path.rfind('/');
    library.list_.bases.push_back(
        {slash == std::string::npos ? path : path.substr(slash + 1), {path}});
    return library;
}

void BaseLibrary::SetDocument(const std::string& path, TierDocument document) {
    documents_.at(path) = std::move(document);
}

std::optional<size_t> BaseLibrary::AddBase(const std::string& name, std::string& failure) {
    if (!HasList()) {
        failure = "файл вопросов открыт без списка баз: новую базу добавить некуда";
        return std::nullopt;
    }
    if (!IsUsableBaseName(name)) {
        failure = "название базы не может быть пустым и не может содержать «|»";
        return std::nullopt;
    }
    std::set<std::string> taken;
    for (const LibraryBase& base : list_.bases) {
        if (base.name == name) {
            failure = "база " + authoring::Quoted(name) + " уже есть в списке";
            return std::nullopt;
        }
        for (const std::string& path : base.tiers) {
            taken.insert(path.substr(path.rfind('/') + 1));
        }
    }
    for (const authoring::BaseEntry& entry : authoring::ReadBaseListBytes(list_.bytes).entries) {
        taken.insert(entry.files.begin(), entry.files.end());
    }
    const std::array<std::string, 3> files = NewBaseFiles(folder_, name, taken);
    LibraryBase base{name, {}};
    for (const std::string& file : files) {
        const std::string path = Joined(folder_, file);
        documents_.try_emplace(path);
        base.tiers.push_back(path);
    }
    list_.bytes = ListWithBase(list_.bytes, BaseLine(name, files));
    list_.bases.push_back(std::move(base));
    return list_.bases.size() - 1;
}

bool BaseLibrary::FileChanged(const std::string& path) const {
    const auto disk = onDisk_.find(path);
    return disk == onDisk_.end() || documents_.at(path).Bytes() != disk->second;
}

bool BaseLibrary::ListChanged() const {
    return HasList() && list_.bytes != listOnDisk_;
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

bool BaseLibrary::Save(std::string& failure) {
    std::set<std::string> saved;
    for (const LibraryBase& base : list_.bases) {
        for (const std::string& path : base.tiers) {
            if (!saved.insert(path).second || !FileChanged(path)) {
                continue;
            }
            const std::string bytes = documents_.at(path).Bytes();
            if (!m1::ReplaceFileSafely(path, bytes)) {
                failure = path + ": не удаётся записать файл: " + m1::SaveFailureText(path, errno);
                return false;
            }
            onDisk_[path] = bytes;
            documents_.at(path) = TierDocument::FromBytes(bytes);
        }
    }
    if (ListChanged()) {
        if (!m1::ReplaceFileSafely(listPath_, list_.bytes)) {
            failure =
                listPath_ + ": не удаётся записать файл: " + m1::SaveFailureText(listPath_, errno);
            return false;
        }
        listOnDisk_ = list_.bytes;
    }
    return true;
}

bool BaseLibrary::Reload(const std::vector<std::string>& paths, std::string& failure) {
    for (const std::string& path : paths) {
        documents_.erase(path);
        onDisk_.erase(path);
        if (!Load(path, failure)) {
            return false;
        }
    }
    return true;
}

}  // namespace bases
