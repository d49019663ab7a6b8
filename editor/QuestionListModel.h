// The questions of one tier file as a list: number and text, with a mark on those that have
// problems. Rows are dragged to a new place; the model does not move them itself but asks for
// the move, which the window makes an edit.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <map>

#include "authoring/AuthorCheck.h"
#include "bases/TierDocument.h"

namespace editor {

class QuestionListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    using QAbstractListModel::QAbstractListModel;

    // document may be null (nothing chosen); it must stay valid until the next call.
    void Show(const bases::TierDocument* document);
    // The problems of each question (by its index), worst first.
    void SetProblems(std::map<size_t, std::vector<authoring::AuthorProblem>> problems);
    // The worst problem of a question, or nothing.
    std::optional<authoring::Severity> WorstProblem(size_t index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The rows a drag of questions carries (sorted), or none for other data.
    static std::vector<int> DraggedRows(const QMimeData* data);
    static QByteArray EncodeRows(std::vector<int> rows);

  signals:
    // The question at from is to stand at the place to.
    void MoveAsked(int from, int to);

  private:
    const bases::TierDocument* document_ = nullptr;
    std::map<size_t, std::vector<authoring::AuthorProblem>> problems_;
};

}  // namespace editor
