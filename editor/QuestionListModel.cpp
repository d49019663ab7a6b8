/*
 * Shows the questions of one document as a numbered list with problem marks, and turns a drag
 * within it into a request to move. The model reads the document through a pointer it does not
 * own, so the document must outlive its showing. Problems are kept apart, by question index. A
 * drag carries row numbers as text from mimeData to dropMimeData, which changes no rows itself but
 * has MoveAsked emitted with the old and the new row.
 */
#include "editor/QuestionListModel.h"

#include <QApplication>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QStyle>
#include <QTimer>

namespace editor {
namespace {

const QString kRowType = QStringLiteral("application/x-brivlo-question-row");

// Built on first use and not at program start, because a QPixmap needs the application object to
// exist.
QIcon BlankIcon() {
    static const QIcon blank = [] {
        QPixmap clear(16, 16);
        clear.fill(Qt::transparent);
        return QIcon(clear);
    }();
    return blank;
}

}  // namespace

void QuestionListModel::Show(const bases::TierDocument* document) {
    beginResetModel();
    // Null shows an empty list. problems_ is left as it was, so after another document is shown
    // SetProblems has to bring the marks for it.
    document_ = document;
    endResetModel();
}

void QuestionListModel::SetProblems(
    std::map<size_t, std::vector<authoring::AuthorProblem>> problems) {
    problems_ = std::move(problems);
    // In an empty list there is no first or last row to name in the signal.
    if (rowCount() > 0) {
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, Qt::ToolTipRole});
    }
}

std::optional<authoring::Severity> QuestionListModel::WorstProblem(size_t index) const {
    const auto found = problems_.find(index);
    if (found == problems_.end() || found->second.empty()) {
        return std::nullopt;
    }
    for (const authoring::AuthorProblem& problem : found->second) {
        if (problem.severity == authoring::Severity::Error) {
            return authoring::Severity::Error;
        }
    }
    return authoring::Severity::Warning;
}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !document_ ? 0 : static_cast<int>(document_->Size());
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    if (!document_ || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole: {
            const QString text = QString::fromStdString(document_->At(row).text);
            // The text goes in last, so a %1 or %2 inside it stays as written.
            return QStringLiteral("%1. %2")
                .arg(index.row() + 1)
                .arg(text.isEmpty() ? QStringLiteral("(без текста)") : text);
        }
        case Qt::DecorationRole: {
            const auto worst = WorstProblem(row);
            if (!worst) {
                return BlankIcon();  // the text stands where it stands beside a mark
            }
            return QApplication::style()->standardIcon(*worst == authoring::Severity::Error
                                                           ? QStyle::SP_MessageBoxCritical
                                                           : QStyle::SP_MessageBoxWarning);
        }
        case Qt::ToolTipRole: {
            const auto found = problems_.find(row);
            if (found == problems_.end()) {
                return {};
            }
            QStringList lines;
            for (const authoring::AuthorProblem& problem : found->second) {
                lines << QString::fromStdString(problem.text);
            }
            return lines.join(QLatin1Char('\n'));
        }
        default:
            return {};
    }
}

Qt::ItemFlags QuestionListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        // The invalid index stands for the list itself, so drops land between the rows or below
        // them.
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

Qt::DropActions QuestionListModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList QuestionListModel::mimeTypes() const {
    return {kRowType};
}

QMimeData* QuestionListModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) {
        return nullptr;
    }
    std::vector<int> rows;
    for (const QModelIndex& index : indexes) {
        rows.push_back(index.row());
    }
    auto* data = new QMimeData;
    data->setData(kRowType, EncodeRows(rows));
    return data;
}

QByteArray QuestionListModel::EncodeRows(std::vector<int> rows) {
    // Rows 3, 1 and 3 give "1,3", so neither the order of selecting nor a repeated row matters.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArrayList parts;
    for (const int row : rows) {
        parts << QByteArray::number(row);
    }
    return parts.join(',');
}

std::vector<int> QuestionListModel::DraggedRows(const QMimeData* data) {
    std::vector<int> rows;
    if (!data || !data->hasFormat(kRowType)) {
        return rows;
    }
    for (const QByteArray& part : data->data(kRowType).split(',')) {
        bool ok = false;
        const int row = part.toInt(&ok);
        if (!ok || row < 0) {
            // One bad part rejects the whole drag, so the rows are never taken in part; empty data
            // ends here too, as its single part is no number.
            return {};
        }
        rows.push_back(row);
    }
    return rows;
}

bool QuestionListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                        const QModelIndex&) const {
    return data && data->hasFormat(kRowType);
}

bool QuestionListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                     const QModelIndex& parent) {
    if (!canDropMimeData(data, Qt::MoveAction, row, 0, parent)) {
        return false;
    }
    const std::vector<int> rows = DraggedRows(data);
    if (rows.size() != 1 || rows.front() >= rowCount()) {
        return false;  // several are moved to another tier, by the menu or onto the tree
    }
    const int from = rows.front();
    // Dropped onto a question, it takes that question's place; dropped between two, it stands
    // between them (the rows below its old place move up by one once it has left).
    int to = parent.isValid() ? parent.row() : (row >= 0 ? row : rowCount());
    // With five rows, row 1 dropped before row 4 starts with to at 4 and ends at 3, while row 3
    // dropped before row 1 keeps 1. Dropped below the last row, row is -1, so to starts at 5 and
    // becomes 4.
    if (!parent.isValid() && to > from) {
        --to;
    }
    // The dragged row was found inside the list, so rowCount() is at least 1 and the upper bound
    // cannot fall below 0.
    to = std::clamp(to, 0, rowCount() - 1);
    if (to != from) {
        // After the drag has ended: the view must not remove the dragged row itself.
        QTimer::singleShot(0, this, [this, from, to] { emit MoveAsked(from, to); });
    }
    // False after an accepted move as well: the model has moved nothing, and the reordering is
    // left to whoever receives MoveAsked.
    return false;
}

}  // namespace editor
