#include "editor/TreeDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

#include "editor/QuestionListModel.h"

namespace editor {

TreeDrops::TreeDrops(QTreeWidget& tree) : QObject(&tree), tree_(tree), viewport_(tree.viewport()) {
    viewport_->installEventFilter(this);
}

bool TreeDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The viewport is asked for by the pointer kept: the tree may be half destroyed when its
    // viewport's last events come.
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) ||
        watched != viewport_) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<int> rows = QuestionListModel::DraggedRows(drop->mimeData());
    // A base's own item stands for its first tier; a lone file's base has one.
    QTreeWidgetItem* item = tree_.itemAt(drop->position().toPoint());
    if (rows.empty() || !item) {
        drop->ignore();
        return true;
    }
    if (type == QEvent::Drop) {
        const QPoint tier = item->data(0, Qt::UserRole + 1).toPoint();
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        emit Dropped(tier, rows);
    } else {
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
    }
    return true;
}

}  // namespace editor
