// Renaming a base and taking it out of the list: edits of list.txt, undone like any other. A
// base taken out keeps its tier files on the disk.
#include <QStatusBar>

#include "authoring/BaseList.h"
#include "bases/BaseListText.h"
#include "editor/EditorWindow.h"
#include "editor/ListLines.h"
#include "engine/TextEncoding.h"

namespace editor {

// Finds the base's line by reading the list's bytes anew and comparing the name and the tier
// paths, not by the base's position. The base must be a valid index into Bases().
std::optional<int> EditorWindow::ListLineOfBase(int base) const {
    const bases::LibraryBase& wanted = library_->Bases()[static_cast<size_t>(base)];
    for (const authoring::BaseEntry& entry :
         authoring::ReadBaseListBytes(library_->List().bytes).entries) {
        // Skipping an entry with fewer files than the base has tiers also keeps files[t] below in
        // range; extra files do not prevent a match.
        if (entry.name != wanted.name || entry.files.size() < wanted.tiers.size()) {
            continue;
        }
        bool same = true;
        for (size_t t = 0; t < wanted.tiers.size(); ++t) {
            same = same && bases::Joined(library_->Folder(), entry.files[t]) == wanted.tiers[t];
        }
        if (same) {
            return entry.line;
        }
    }
    return std::nullopt;
}

void EditorWindow::RenameBase() {
    if (!library_ || !library_->HasList() || place_.base < 0) {
        return;
    }
    const bases::LibraryBase& base = library_->Bases()[static_cast<size_t>(place_.base)];
    const QString old = QString::fromStdString(base.name);
    const std::optional<QString> asked = dialogs_.AskNewBaseName(this, old);
    // The name is compared after trimming, so adding only outer spaces makes no edit.
    if (!asked || asked->trimmed() == old) {
        return;
    }
    const std::string name = asked->trimmed().toStdString();
    const auto fail = [this](const QString& why) {
        dialogs_.Tell(this, QStringLiteral("Переименование базы"), why, true);
    };
    if (!bases::IsUsableBaseName(name)) {
        fail(QStringLiteral("Название базы не может быть пустым и не может содержать «|»."));
        return;
    }
    // The base's own name cannot match here, since an unchanged name has already returned. The
    // comparison is exact: names that differ only in letter case are both allowed.
    for (const bases::LibraryBase& other : library_->Bases()) {
        if (other.name == name) {
            fail(QStringLiteral("База «%1» уже есть в списке.").arg(*asked));
            return;
        }
    }
    const std::optional<int> line = ListLineOfBase(place_.base);
    if (!line) {
        fail(QStringLiteral("Строка этой базы в list.txt не найдена."));
        return;
    }
    const authoring::BaseListFile list = authoring::ReadBaseListBytes(library_->List().bytes);
    std::string text;
    for (const authoring::BaseEntry& entry : list.entries) {
        if (entry.line == *line) {
            text = m1::DecodeGameLine(entry.bytes);
        }
    }
    // The edit gets the whole list state before and after, so undoing brings back the names and
    // the file's bytes together.
    const bases::ListState before = library_->List();
    bases::ListState after = before;
    after.bases[static_cast<size_t>(place_.base)].name = name;
    // Everything from the first "|" on is kept, so only the name changes: "A|1.txt|2.txt" renamed
    // to "B" becomes "B|1.txt|2.txt". This is why a name may not contain "|" itself.
    after.bytes = ListWithLine(before.bytes, *line, name + text.substr(text.find('|')));
    auto* edit = new LibraryEdit(QStringLiteral("переименование базы"), *this, {}, place_, place_);
    edit->SetListChange(before, std::move(after));
    undo_.push(edit);
}

void EditorWindow::DeleteBase() {
    if (!library_ || !library_->HasList() || place_.base < 0) {
        return;
    }
    const bases::LibraryBase& base = library_->Bases()[static_cast<size_t>(place_.base)];
    const std::optional<int> line = ListLineOfBase(place_.base);
    // The line is looked for first, so the author is asked only when there is a line to remove.
    if (!line || !dialogs_.AskSaveFirst(
                     this, QStringLiteral("Убрать базу «%1» из списка баз? Её файлы уровней "
                                          "останутся в папке; несохранённые правки этой базы "
                                          "пропадут при сохранении.")
                               .arg(QString::fromStdString(base.name)))) {
        return;
    }
    const bases::ListState before = library_->List();
    bases::ListState after = before;
    // The base and its line must go together, or the parsed list and the bytes to be saved would
    // disagree.
    after.bases.erase(after.bases.begin() + place_.base);
    after.bytes = ListWithLine(before.bytes, *line, std::nullopt);
    // The place after the edit is the first question of the first tier of the base before:
    // removing base 3 leads to base 2, and removing base 0 stays at 0.
    auto* edit = new LibraryEdit(QStringLiteral("удаление базы"), *this, {}, place_,
                                 {std::max(place_.base - 1, 0), 0, 0});
    edit->SetListChange(before, std::move(after));
    undo_.push(edit);
    statusBar()->showMessage(QStringLiteral("База убрана из списка; её файлы остались в папке"),
                             8000);
}

}  // namespace editor
