// Questions dragged from the list and dropped on a tier of the tree of bases: said as the tier
// (its base and place, as the tree's items hold them) and the rows dragged.
#pragma once

#include <QObject>
#include <QPoint>
#include <vector>

class QTreeWidget;

namespace editor {

class TreeDrops : public QObject {
    Q_OBJECT

  public:
    // Watches the tree's viewport; the items' Qt::UserRole + 1 holds QPoint(base, tier).
    explicit TreeDrops(QTreeWidget& tree);

    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    void Dropped(const QPoint& tier, std::vector<int> rows);

  private:
    QTreeWidget& tree_;
    QObject* viewport_;
};

}  // namespace editor
