#include "screens/CurrentEntry.h"

#include <QListWidget>
#include <QMouseEvent>

namespace {

class PressFilter final : public QObject {
  public:
    explicit PressFilter(QListWidget* list) : QObject(list), list_(list) {
        list->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (QListWidgetItem* entry = list_->itemAt(press->position().toPoint())) {
                list_->setCurrentItem(entry);
            }
        }
        return false;  // the list goes on with the press: it ticks the box or highlights
    }

  private:
    QListWidget* list_;
};

}  // namespace

void PressMakesEntryCurrent(QListWidget* list) {
    new PressFilter(list);
}

void RemoveCurrentEntry(QListWidget* list) {
    QListWidgetItem* entry = list->currentItem();
    if (!entry || !entry->isSelected()) {
        return;
    }
    delete list->takeItem(list->row(entry));
    // The list would make a neighbour current in its place.
    list->setCurrentItem(nullptr);
}
