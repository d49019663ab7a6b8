// Find and replace over every base of the library: letters in any case and ё as е, the count of
// matches told, the match selected in its field.
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include <map>
#include <tuple>

#include "editor/EditorWindow.h"
#include "editor/FindText.h"
#include "editor/QuestionPane.h"

namespace editor {
namespace {

// The fields searched, in ascending order of their values, as Key compares them. The extra line is
// not among them, so find and replace pass it by.
constexpr Field kFoundFields[] = {Field::Question, Field::Answer1, Field::Answer2, Field::Answer3,
                                  Field::Answer4};

// Field values 1 to 4 are the answers, so Answer1 reads answers index 0. The result refers into q
// and must not outlive it.
const std::string& FieldText(const bases::DocumentQuestion& q, Field field) {
    switch (field) {
        case Field::Question:
            return q.text;
        case Field::Extra:
            return q.extra;
        default:
            return q.answers[static_cast<size_t>(field) - 1].text;
    }
}

// The writing side of FieldText, with the same shift by one for answers; the two must agree on
// which field is which.
void SetFieldText(bases::TierDocument& document, size_t index, Field field, std::string text) {
    switch (field) {
        case Field::Question:
            document.SetText(index, std::move(text));
            break;
        case Field::Extra:
            document.SetExtra(index, std::move(text));
            break;
        default:
            document.SetAnswer(index, static_cast<size_t>(field) - 1, std::move(text));
            break;
    }
}

// Orders matches by base, tier, question, field and position, the same order in which the loops of
// AllMatches add them. Find depends on this to take the first match beyond a given one.
auto Key(const EditorWindow::FindMatch& m) {
    return std::make_tuple(m.base, m.tier, m.question, static_cast<int>(m.field), m.at);
}

}  // namespace

// Expects the wanted text already folded by FoldForFind, and gives none for an empty one. The
// positions are later used in the unfolded text, to select and to replace, so folding must keep
// each letter at its place.
std::vector<EditorWindow::FindMatch> EditorWindow::AllMatches(const QString& foldedWanted) const {
    std::vector<FindMatch> matches;
    if (!library_ || foldedWanted.isEmpty()) {
        return matches;
    }
    const auto& bases = library_->Bases();
    for (size_t b = 0; b < bases.size(); ++b) {
        for (size_t t = 0; t < bases[b].tiers.size(); ++t) {
            const bases::TierDocument& document = library_->Document(bases[b].tiers[t]);
            for (size_t q = 0; q < document.Size(); ++q) {
                for (const Field field : kFoundFields) {
                    const QString text = QString::fromStdString(FieldText(document.At(q), field));
                    for (const qsizetype at : FindAllIn(text, foldedWanted)) {
                        matches.push_back({static_cast<int>(b), static_cast<int>(t),
                                           static_cast<int>(q), field, at});
                    }
                }
            }
        }
    }
    return matches;
}

void EditorWindow::Find(bool forward) {
    const QString wanted = findText_->text();
    // Text of spaces alone counts as empty, but otherwise the text is searched for as typed, with
    // its outer spaces.
    if (!library_ || wanted.trimmed().isEmpty()) {
        findCount_->clear();
        FocusFind();
        return;
    }
    const QString folded = FoldForFind(wanted);
    // Gathered anew on each search, so edits made since the last one are taken into account.
    const std::vector<FindMatch> matches = AllMatches(folded);
    if (matches.empty()) {
        shownMatch_.reset();
        findCount_->setText(QStringLiteral("не найдено"));
        statusBar()->showMessage(QStringLiteral("«%1» не найдено ни в одной базе").arg(wanted),
                                 5000);
        return;
    }
    // From the match shown last, while the author stays on it; else from the chosen question.
    FindMatch from{place_.base, place_.tier, place_.question, Field::Question, -1};
    if (shownMatch_ && shownMatch_->base == place_.base && shownMatch_->tier == place_.tier &&
        shownMatch_->question == place_.question) {
        from = *shownMatch_;
    }
    size_t chosen = 0;
    if (forward) {
        chosen = 0;  // past the last, round to the first
        for (size_t i = 0; i < matches.size(); ++i) {
            // Strictly greater, so the search leaves the match it stands on. With matches at 3 and
            // 9 as the only ones, going on from 3 gives 9, and from 9 none is greater, so it stays
            // at the first.
            if (Key(matches[i]) > Key(from)) {
                chosen = i;
                break;
            }
        }
    } else {
        chosen = matches.size() - 1;
        // Counts down without going below zero, which an unsigned index cannot do: three matches
        // are visited as 2, 1, 0. If none lies before the start, the last match stays chosen.
        for (size_t i = matches.size(); i-- > 0;) {
            if (Key(matches[i]) < Key(from)) {
                chosen = i;
                break;
            }
        }
    }
    ShowMatch(matches[chosen], wanted.size());
    findCount_->setText(QStringLiteral("%1 из %2").arg(chosen + 1).arg(matches.size()));
    const FindMatch& m = matches[chosen];
    statusBar()->showMessage(
        QStringLiteral("Найдено: «%1», уровень %2, вопрос %3")
            .arg(QString::fromStdString(library_->Bases()[static_cast<size_t>(m.base)].name))
            .arg(m.tier + 1)
            .arg(m.question + 1),
        5000);
}

void EditorWindow::ShowMatch(const FindMatch& match, qsizetype length) {
    // Choosing comes first, so that the selection below is made in the text of the match's own
    // question. The match is then remembered as the start for the next search or replacement.
    Choose({match.base, match.tier, match.question});
    shownMatch_ = match;
    // Selected in its field; the focus stays in the find bar, for the next F3 or Enter.
    pane_->Edit(match.field)->setSelection(static_cast<int>(match.at), static_cast<int>(length));
}

// Replaces only a match the author is being shown. Otherwise it just finds the next one, so a
// first press shows it and a second replaces it; after a replacement it moves on to the next.
void EditorWindow::ReplaceOne() {
    const QString wanted = findText_->text();
    if (!library_ || wanted.trimmed().isEmpty()) {
        FocusFind();
        return;
    }
    const QString folded = FoldForFind(wanted);
    // The match shown, if the author is on it and it is still there; else the next one first.
    const bases::DocumentQuestion* question = CurrentQuestion();
    // The remembered position may be out of date, as the field or the wanted text can have changed
    // since. So the text there is folded and compared again; past the end mid() gives a shorter or
    // empty string, which does not match.
    const bool onMatch =
        shownMatch_ && question && shownMatch_->base == place_.base &&
        shownMatch_->tier == place_.tier && shownMatch_->question == place_.question &&
        FoldForFind(QString::fromStdString(FieldText(*question, shownMatch_->field)))
                .mid(shownMatch_->at, folded.size()) == folded;
    if (!onMatch) {
        Find(true);
        return;
    }
    const FindMatch match = *shownMatch_;
    QString text = QString::fromStdString(FieldText(*question, match.field));
    text.replace(match.at, folded.size(), replaceText_->text());
    FileChange change = ChangeOf(*CurrentPath());
    SetFieldText(change.after, static_cast<size_t>(match.question), match.field,
                 text.toStdString());
    PushEdit(QStringLiteral("замену «%1»").arg(wanted), {std::move(change)}, place_);
    // On from the end of the new text.
    shownMatch_->at = match.at + replaceText_->text().size() - 1;
    Find(true);
}

void EditorWindow::ReplaceAll() {
    const QString wanted = findText_->text();
    if (!library_ || wanted.trimmed().isEmpty()) {
        FocusFind();
        return;
    }
    const QString folded = FoldForFind(wanted);
    const std::vector<FindMatch> matches = AllMatches(folded);
    if (matches.empty()) {
        findCount_->setText(QStringLiteral("не найдено"));
        return;
    }
    // One change for each file, however many matches it has. All of them go into a single edit, so
    // one undo takes back the whole replacement.
    std::map<std::string, FileChange> changes;
    // From the last match to the first, so that a replaced text moves no match still to come.
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        const std::string& path =
            library_->Bases()[static_cast<size_t>(m->base)].tiers[static_cast<size_t>(m->tier)];
        auto found = changes.find(path);
        if (found == changes.end()) {
            found = changes.emplace(path, ChangeOf(path)).first;
        }
        bases::TierDocument& document = found->second.after;
        const auto index = static_cast<size_t>(m->question);
        // Read from the changed copy, not from the library, so that a second match in the same
        // field keeps the replacement already made there.
        QString text = QString::fromStdString(FieldText(document.At(index), m->field));
        text.replace(m->at, folded.size(), replaceText_->text());
        SetFieldText(document, index, m->field, text.toStdString());
    }
    std::vector<FileChange> all;
    for (auto& [path, change] : changes) {
        all.push_back(std::move(change));
    }
    // The remembered position belongs to the text before the replacement, so the next search
    // starts from the chosen question.
    shownMatch_.reset();
    PushEdit(QStringLiteral("замену всех «%1»").arg(wanted), std::move(all), place_);
    findCount_->setText(QStringLiteral("заменено: %1").arg(matches.size()));
    statusBar()->showMessage(QStringLiteral("Заменено совпадений: %1").arg(matches.size()), 8000);
}

}  // namespace editor
