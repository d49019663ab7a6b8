// The editor's actions: each has its menu entry and its keys.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>

#include "editor/EditorWindow.h"
#include "editor/WindowShortcuts.h"

namespace editor {

// Makes an action and ties it to a menu, its keys and the code it runs. The slot may be a member
// function or a lambda; either way the connection ends with the window. The object name matters as
// much as the text: the toolbar, the right-click menus and UpdateActions find the action by it, so
// a name changed here must be changed there too.
template <typename Slot>
QAction* EditorWindow::AddAction(QMenu* menu, const QString& name, const QString& text,
                                 const QList<QKeySequence>& keys, Slot slot) {
    // The window is the parent, so it deletes the action and findChild on the window can reach it.
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // The keys work while this window is the active one, whichever of its child widgets has the
    // focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    menu->addAction(action);
    // Added to the window itself too, so that the keys do not hang on the menu alone.
    addAction(action);
    return action;
}

// Runs once, from the constructor, and after BuildWidgets: it needs list_, tree_ and the problem
// dock to exist. Within it the menus come first, since the toolbar and the right-click menus at
// the end pick their actions by name from those already made. Which actions are enabled at a given
// moment is left to UpdateActions, apart from undo and redo.
void EditorWindow::BuildActions() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    AddAction(file, QStringLiteral("actionOpenFolder"), QStringLiteral("&Открыть папку…"),
              {QKeySequence(Qt::CTRL | Qt::Key_O)}, &EditorWindow::OpenFolder);
    AddAction(file, QStringLiteral("actionOpenFile"), QStringLiteral("Открыть &файл…"),
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, &EditorWindow::OpenFile);
    QMenu* recent = file->addMenu(QStringLiteral("&Недавние базы"));
    recent->setObjectName(QStringLiteral("recentMenu"));
    // Filled each time it is about to open, so that it shows the places remembered by then and
    // greys out those gone from the disk meanwhile.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(*recent); });
    file->addSeparator();
    AddAction(file, QStringLiteral("actionNewBase"), QStringLiteral("&Новая база…"),
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}, &EditorWindow::NewBase);
    AddAction(file, QStringLiteral("actionRenameBase"), QStringLiteral("&Переименовать базу…"),
              {QKeySequence(Qt::Key_F2)}, &EditorWindow::RenameBase);
    // An empty key list leaves the action without a shortcut; it is reached from this menu and
    // from the tree's right-click menu.
    AddAction(file, QStringLiteral("actionDeleteBase"), QStringLiteral("&Убрать базу из списка…"),
              {}, &EditorWindow::DeleteBase);
    AddAction(file, QStringLiteral("actionSave"), QStringLiteral("&Сохранить"),
              {QKeySequence(Qt::CTRL | Qt::Key_S)}, &EditorWindow::SaveAction);
    AddAction(file, QStringLiteral("actionSaveAs"), QStringLiteral("Сохранить &как…"),
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &EditorWindow::SaveAs);
    file->addSeparator();
    AddAction(file, QStringLiteral("actionImport"), QStringLiteral("&Импорт в базу…"),
              {QKeySequence(Qt::CTRL | Qt::Key_I)}, &EditorWindow::Import);
    AddAction(file, QStringLiteral("actionExport"), QStringLiteral("&Экспорт базы…"),
              {QKeySequence(Qt::CTRL | Qt::Key_E)}, &EditorWindow::Export);
    file->addSeparator();
    // Goes through close() and so through closeEvent, where unsaved changes can still keep the
    // window open.
    AddAction(file, QStringLiteral("actionQuit"), QStringLiteral("В&ыход"),
              {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    // The undo stack makes these two actions and itself enables and disables them as it fills and
    // empties, which is why UpdateActions does not name them. The given text is a prefix, to which
    // the stack adds the text of the command to be undone.
    QAction* undo = undo_.createUndoAction(this, QStringLiteral("&Отменить"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redo = undo_.createRedoAction(this, QStringLiteral("&Повторить"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    // These did not come from AddAction, so the step that adds them to the window is done by hand.
    addAction(undo);
    addAction(redo);
    // Installed on the application, the filter gets an event before the widget it is sent to, such
    // as a text field with an undo of its own. It takes references to both actions, so they must
    // be made first.
    qApp->installEventFilter(new WindowShortcuts(*this, *undo, *redo));
    edit->addSeparator();
    AddAction(edit, QStringLiteral("actionAddQuestion"), QStringLiteral("&Новый вопрос"),
              {QKeySequence(Qt::CTRL | Qt::Key_N)}, &EditorWindow::AddQuestion);
    AddAction(edit, QStringLiteral("actionDuplicate"), QStringLiteral("&Дублировать вопрос"),
              {QKeySequence(Qt::CTRL | Qt::Key_D)}, &EditorWindow::DuplicateQuestion);
    // Shortcuts here hold in the whole window, text fields included, so plain Delete is not given
    // to this action; the list gets that key through the event filter set at the end of this
    // method.
    AddAction(edit, QStringLiteral("actionDelete"), QStringLiteral("&Удалить вопрос"),
              {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, &EditorWindow::DeleteQuestion);
    AddAction(edit, QStringLiteral("actionMoveUp"), QStringLiteral("&Выше"),
              {QKeySequence(Qt::ALT | Qt::Key_Up)}, &EditorWindow::MoveUp);
    AddAction(edit, QStringLiteral("actionMoveDown"), QStringLiteral("Ни&же"),
              {QKeySequence(Qt::ALT | Qt::Key_Down)}, &EditorWindow::MoveDown);
    AddAction(edit, QStringLiteral("actionMoveTo"), QStringLiteral("Перенести в &другой уровень…"),
              {QKeySequence(Qt::CTRL | Qt::Key_M)}, &EditorWindow::MoveToOtherTier);
    edit->addSeparator();
    AddAction(edit, QStringLiteral("actionFind"), QStringLiteral("&Найти во всех базах"),
              {QKeySequence(Qt::CTRL | Qt::Key_F)}, &EditorWindow::FocusFind);
    AddAction(edit, QStringLiteral("actionFindNext"), QStringLiteral("Найти &далее"),
              {QKeySequence(Qt::Key_F3)}, &EditorWindow::FindNext);
    AddAction(edit, QStringLiteral("actionFindPrevious"), QStringLiteral("Найти &ранее"),
              {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, &EditorWindow::FindPrevious);
    // Replaces nothing yet: it puts the cursor into the replacement field with the old text
    // selected, so that typing overwrites it. The field is made further down, which is fine as the
    // lambda reads replaceText_ when it runs.
    AddAction(edit, QStringLiteral("actionReplaceField"), QStringLiteral("За&менить…"),
              {QKeySequence(Qt::CTRL | Qt::Key_H)}, [this] {
                  replaceText_->setFocus();
                  replaceText_->selectAll();
              });
    // Has no keys of its own, but Enter in the replacement field calls the same ReplaceOne.
    AddAction(edit, QStringLiteral("actionReplace"), QStringLiteral("Заменить и найти далее"), {},
              &EditorWindow::ReplaceOne);
    AddAction(edit, QStringLiteral("actionReplaceAll"), QStringLiteral("Заменить &все"), {},
              &EditorWindow::ReplaceAll);

    QMenu* question = menuBar()->addMenu(QStringLiteral("&Вопрос"));
    // Names, labels and keys count from one, ChooseRight from zero: place 2 gives actionRight3
    // with Ctrl+3 and calls ChooseRight(2). The key is found by adding to Key_1, as Qt's digit
    // keys have consecutive codes. The lambda must take place by value, since the loop variable is
    // gone when the action is triggered.
    for (int place = 0; place < 4; ++place) {
        AddAction(question, QStringLiteral("actionRight%1").arg(place + 1),
                  QStringLiteral("Верный ответ — &%1").arg(place + 1),
                  {QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + place))},
                  [this, place] { ChooseRight(place); });
    }
    question->addSeparator();
    AddAction(question, QStringLiteral("actionNextQuestion"), QStringLiteral("&Следующий вопрос"),
              {QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, &EditorWindow::NextQuestion);
    AddAction(question, QStringLiteral("actionPreviousQuestion"),
              QStringLiteral("&Предыдущий вопрос"), {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
              &EditorWindow::PreviousQuestion);
    AddAction(question, QStringLiteral("actionNextProblem"), QStringLiteral("Следующая &проблема"),
              {QKeySequence(Qt::Key_F8)}, &EditorWindow::NextProblem);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    // The dock's own action, so its check mark follows the dock even when that is closed by its
    // button. The name must match the one given in BuildWidgets, as the result is used without a
    // test for null.
    QAction* problems = findChild<QDockWidget*>(QStringLiteral("problemDock"))->toggleViewAction();
    problems->setObjectName(QStringLiteral("actionProblems"));
    problems->setText(QStringLiteral("Панель &проблем"));
    problems->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    view->addAction(problems);
    addAction(problems);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Справка"));
    AddAction(help, QStringLiteral("actionHelp"), QStringLiteral("&Справка"),
              {QKeySequence(Qt::Key_F1)}, &EditorWindow::ShowHelp);
    AddAction(help, QStringLiteral("actionAbout"), QStringLiteral("&О редакторе"), {},
              &EditorWindow::About);

    QToolBar* tools = addToolBar(QStringLiteral("Поиск"));
    tools->setObjectName(QStringLiteral("findBar"));
    tools->setMovable(false);
    findText_ = new QLineEdit(tools);
    findText_->setObjectName(QStringLiteral("findText"));
    findText_->setPlaceholderText(
        QStringLiteral("Найти в вопросах и ответах всех баз, ё как е (Ctrl+F)"));
    findText_->setClearButtonEnabled(true);
    findText_->setMaximumWidth(380);
    connect(findText_, &QLineEdit::returnPressed, this, &EditorWindow::FindNext);
    // A changed search text makes the match shown and its count stale, so both are dropped at
    // once. findCount_ is made a few lines below: nothing may change the text of the field before
    // that.
    connect(findText_, &QLineEdit::textChanged, this, [this] {
        shownMatch_.reset();
        findCount_->clear();
    });
    tools->addWidget(findText_);
    findCount_ = new QLabel(tools);
    findCount_->setObjectName(QStringLiteral("findCount"));
    // Wide enough for two five-digit numbers, so that the buttons and the field to the right do
    // not shift while the count changes.
    findCount_->setMinimumWidth(
        findCount_->fontMetrics().horizontalAdvance(QStringLiteral(" 00000 из 00000 ")));
    findCount_->setAlignment(Qt::AlignCenter);
    tools->addWidget(findCount_);
    // The same objects as in the menu, not copies: disabling one in UpdateActions greys it in both
    // places.
    tools->addAction(findChild<QAction*>(QStringLiteral("actionFindNext")));
    tools->addAction(findChild<QAction*>(QStringLiteral("actionFindPrevious")));
    tools->addSeparator();
    replaceText_ = new QLineEdit(tools);
    replaceText_->setObjectName(QStringLiteral("replaceText"));
    replaceText_->setPlaceholderText(QStringLiteral("Заменить на (Ctrl+H)"));
    replaceText_->setClearButtonEnabled(true);
    replaceText_->setMaximumWidth(260);
    connect(replaceText_, &QLineEdit::returnPressed, this, &EditorWindow::ReplaceOne);
    tools->addWidget(replaceText_);
    QAction* replace = findChild<QAction*>(QStringLiteral("actionReplace"));
    // A toolbar button shows the icon text, so it gets the short word while the menu keeps the
    // longer one.
    replace->setIconText(QStringLiteral("Заменить"));
    tools->addAction(replace);
    tools->addAction(findChild<QAction*>(QStringLiteral("actionReplaceAll")));

    // Right-click menus: what can be done with the chosen questions, and with the bases.
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With ActionsContextMenu Qt makes the menu from the widget's own actions, in the order they
    // are added here.
    for (const char* name : {"actionAddQuestion", "actionDuplicate", "actionDelete", "actionMoveUp",
                             "actionMoveDown", "actionMoveTo"}) {
        list_->addAction(findChild<QAction*>(QString::fromLatin1(name)));
    }
    tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char* name : {"actionNewBase", "actionRenameBase", "actionDeleteBase",
                             "actionImport", "actionExport", "actionSaveAs"}) {
        tree_->addAction(findChild<QAction*>(QString::fromLatin1(name)));
    }

    // The list takes Delete for the chosen question, as lists do.
    list_->installEventFilter(this);
}

// Brings the actions in line with what is open and chosen. It runs at the end of the constructor,
// after each ShowPlace and when the undo stack moves. The three flags build on each other: a
// question implies a tier, and a tier implies an open library. That is why library_ may be read
// after a test of tier or question alone.
void EditorWindow::UpdateActions() {
    const bool opened = library_.has_value();
    const bool tier = CurrentPath() != nullptr;
    const bool question = CurrentQuestion() != nullptr;
    // Finds the action by name; a name that matches none is passed over without a word, so a
    // misspelt one shows up as an action that never changes.
    const auto enable = [this](const char* name, bool on) {
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name))) {
            action->setEnabled(on);
        }
    };
    enable("actionNewBase", opened && library_->HasList());
    enable("actionRenameBase", tier && library_->HasList());
    enable("actionDeleteBase", tier && library_->HasList());
    enable("actionSave", opened && library_->AnyToWrite());
    enable("actionSaveAs", opened && !library_->Bases().empty());
    enable("actionImport", tier && library_->HasList());
    enable("actionExport", tier && library_->HasList());
    enable("actionAddQuestion", tier);
    for (const char* name : {"actionDuplicate", "actionDelete", "actionMoveTo", "actionRight1",
                             "actionRight2", "actionRight3", "actionRight4"}) {
        enable(name, question);
    }
    // The first question, at 0, has nowhere higher to go.
    enable("actionMoveUp", question && place_.question > 0);
    // The last question cannot go lower: of five, index 3 gives 4 < 5 and may move, index 4 gives
    // 5 < 5 and may not. The path is read after the test of question, so it is not null.
    enable("actionMoveDown",
           question &&
               place_.question + 1 < static_cast<int>(library_->Document(*CurrentPath()).Size()));
    for (const char* name :
         {"actionFindNext", "actionFindPrevious", "actionReplace", "actionReplaceAll"}) {
        enable(name, opened);
    }
    // These two stay enabled at either end of a tier as well; the place within it is not looked
    // at.
    enable("actionNextQuestion", question);
    enable("actionPreviousQuestion", question);
    // Depends on problems_, so code that fills or empties it must see to it that this method runs
    // afterwards, as Choose does through ShowPlace.
    enable("actionNextProblem", !problems_.empty());
}

}  // namespace editor
