/*
 * Builds the editor's main window and keeps its tree, question list, editing pane, preview and
 * problem list in step with one shared place: base, tier and question. A choice in a widget goes
 * to Choose, which brings the place into range and has ShowPlace fill the panes from library_.
 * After an edit, ShowEdit first refills the tree, then does the same and starts a delayed check.
 * While widgets are being filled, showing_ is set, so that their signals are not taken for choices
 * by the user. The problems held are those of the current base, and checkSerial_ is raised when a
 * check still running has become outdated.
 */
#include "editor/EditorWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/GamePreview.h"
#include "editor/QuestionListModel.h"
#include "editor/TreeDrops.h"

namespace editor {
namespace {

// Each edit starts the wait again, so quick typing ends in one check: edits at 0, 100 and 200 ms
// lead to a check at about 350 ms.
constexpr int kCheckDelayMs = 150;
// In the tree this role holds a QPoint with the base in x and the tier in y; in the problem list
// the same role holds an index into problems_.
constexpr int kPlaceRole = Qt::UserRole + 1;  // a tree item's base and tier
// A QPoint with the tier in x and the question in y, set on those problems that have such a twin.
constexpr int kTwinRole = Qt::UserRole + 2;   // the other question of a repeated one

// A row's icon no taller than its text, so that a row keeps its height when an icon appears.
QSize RowIconSize(const QWidget& view) {
    // At most 16 pixels, even with a large font.
    const int side = std::min(view.fontMetrics().height(), 16);
    return {side, side};
}

// A base of one tier shows the bare file name; otherwise the tier's number from one comes before
// it, so tier 1 of "q/a.txt" and "q/b.txt" reads "Уровень 2 — b.txt". A path without a slash is
// taken whole, as npos + 1 wraps to 0.
QString TierName(const bases::LibraryBase& base, size_t tier) {
    const std::string& path = base.tiers[tier];
    const QString file = QString::fromStdString(path.substr(path.rfind('/') + 1));
    return base.tiers.size() == 1 ? file
                                  : QStringLiteral("Уровень %1 — %2").arg(tier + 1).arg(file);
}

}  // namespace

// The order counts: BuildActions looks up widgets made by BuildWidgets, and the undo stack is
// connected after both, since its handler updates the title and the actions.
EditorWindow::EditorWindow(EditorDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("EditorWindow"));
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(kCheckDelayMs);
    connect(&checkTimer_, &QTimer::timeout, this, &EditorWindow::StartCheck);
    // One thread, so checks run one after another and not side by side.
    checkPool_.setMaxThreadCount(1);
    // A zero interval fires whenever the event loop has dealt with its waiting events, so this
    // work fits in between the user's input. The timer is not started here.
    aheadTimer_.setInterval(0);
    connect(&aheadTimer_, &QTimer::timeout, this, &EditorWindow::WorkAhead);
    BuildWidgets();
    BuildActions();
    connect(&undo_, &QUndoStack::indexChanged, this, [this] {
        UpdateTitle();
        UpdateActions();
        OnEditsChanged();
    });
    WatchFiles();
    resize(1240, 880);
    UpdateTitle();
    UpdateActions();
}

EditorWindow::~EditorWindow() {
    checkPool_.waitForDone();  // its result is for a window no longer there
    // The stack's end clears it, which must not reach the members gone before it.
    disconnect(&undo_, nullptr, this, nullptr);
}

// Makes the widgets and connects their signals, but shows no data. The widgets belong to the
// window or to the layout parents they are put in. The name of the dock is also used by
// BuildActions and ShowProblems.
void EditorWindow::BuildWidgets() {
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("baseTree"));
    tree_->setHeaderHidden(true);
    // The name is cut where it must be, never the count beside it.
    tree_->setColumnCount(2);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree_->setTextElideMode(Qt::ElideMiddle);
    tree_->setUniformRowHeights(true);
    tree_->setIconSize(RowIconSize(*tree_));
    // Questions dragged from the list onto a tier move there.
    tree_->setAcceptDrops(true);
    auto* drops = new TreeDrops(*tree_);
    connect(drops, &TreeDrops::Dropped, this, [this](const QPoint& tier, std::vector<int> rows) {
        // After the drag has ended: the list and the tree are filled anew by the move.
        QTimer::singleShot(0, this, [this, tier, rows] {
            MoveQuestionsTo(rows, {tier.x(), tier.y(), 0});
        });
    });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Filling the tree changes its current item too, and clearing it leaves none; neither is a
        // choice by the user.
        if (showing_ || !item) {
            return;
        }
        // A base's own item holds tier 0, so a click on a base opens its first tier.
        const QPoint at = item->data(0, kPlaceRole).toPoint();
        Choose({at.x(), at.y(), 0});
    });

    model_ = new QuestionListModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("questionList"));
    list_->setModel(model_);
    // Several are chosen with Ctrl and Shift, to delete or to move together.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->setDropIndicatorShown(true);
    list_->setDragDropMode(QAbstractItemView::DragDrop);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setUniformItemSizes(true);
    list_->setIconSize(RowIconSize(*list_));
    list_->setTextElideMode(Qt::ElideRight);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // The row is the question's index in the tier shown, so the base and tier stay as
                // they are.
                if (!showing_ && index.isValid()) {
                    Choose({place_.base, place_.tier, index.row()});
                }
            });
    connect(model_, &QuestionListModel::MoveAsked, this, &EditorWindow::MoveQuestion);

    pane_ = new QuestionPane(this);
    connect(pane_, &QuestionPane::Edited, this, &EditorWindow::EditField);
    connect(pane_, &QuestionPane::RightChosen, this, &EditorWindow::ChooseRight);
    preview_ = new GamePreview(fit_, this);
    preview_->setObjectName(QStringLiteral("gamePreview"));
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(pane_);
    auto* previewTitle = new QLabel(QStringLiteral("Так вопрос увидят игроки:"), right);
    rightLayout->addWidget(previewTitle);
    rightLayout->addWidget(preview_);
    auto* rightScroll = new QScrollArea(this);
    rightScroll->setWidget(right);
    rightScroll->setWidgetResizable(true);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tree_);
    splitter->addWidget(list_);
    splitter->addWidget(rightScroll);
    // With factors 0, 1 and 0 a wider window gives the extra room to the question list.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    splitter->setSizes({230, 360, 560});
    setCentralWidget(splitter);

    problemList_ = new QTreeWidget(this);
    problemList_->setObjectName(QStringLiteral("problemList"));
    problemList_->setRootIsDecorated(false);
    problemList_->setHeaderLabels({QStringLiteral("Уровень"), QStringLiteral("Вопрос"),
                                   QStringLiteral("Строка"), QStringLiteral("Проблема")});
    problemList_->header()->setStretchLastSection(true);
    connect(problemList_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The item keeps an index, not the problem itself, so the list must be made anew whenever
        // problems_ changes.
        const int at = item->data(0, kPlaceRole).toInt();
        const bases::PlacedProblem& problem = problems_.at(static_cast<size_t>(at));
        // A problem of the whole tier has no question and leads to the tier's first one.
        const Place own{place_.base, static_cast<int>(problem.tier),
                        problem.question ? static_cast<int>(*problem.question) : 0};
        // A repeated question: from it to the other one, and back.
        const QVariant twin = item->data(0, kTwinRole);
        // The first Enter goes to the question with the problem; once that is the place shown, the
        // next Enter goes to its twin, and from there Enter leads back.
        if (twin.isValid() && place_ == own) {
            const QPoint other = twin.toPoint();
            Choose({place_.base, other.x(), other.y()});
        } else {
            Choose(own);
        }
    });
    auto* dock = new QDockWidget(QStringLiteral("Проблемы"), this);
    dock->setObjectName(QStringLiteral("problemDock"));
    dock->setWidget(problemList_);
    // Without the floating feature the panel can be moved and closed but not torn off into a
    // window of its own.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    resizeDocks({dock}, {130}, Qt::Vertical);
    // Called for its effect: the first call makes the status bar.
    statusBar();
}

// The way to change the place shown. The place asked for may lie outside the library, for example
// after a deletion; it is brought to the nearest one there is before anything is drawn.
void EditorWindow::Choose(const Place& place) {
    const int oldBase = place_.base;
    place_ = place;
    if (library_) {
        const auto& bases = library_->Bases();
        if (bases.empty()) {
            place_ = {};
        } else {
            // Base, tier and question are limited in this order, since each range depends on the
            // one before. A base must have at least one tier, as std::clamp needs an upper bound
            // no lower than the lower one.
            place_.base = std::clamp(place_.base, 0, static_cast<int>(bases.size()) - 1);
            const auto& tiers = bases[static_cast<size_t>(place_.base)].tiers;
            place_.tier = std::clamp(place_.tier, 0, static_cast<int>(tiers.size()) - 1);
            const auto size = static_cast<int>(
                library_->Document(tiers[static_cast<size_t>(place_.tier)]).Size());
            // Question 7 of a tier with five becomes 4. An empty tier gets -1, which
            // CurrentQuestion takes as no question.
            place_.question = size == 0 ? -1 : std::clamp(place_.question, 0, size - 1);
        }
    } else {
        place_ = {};
    }
    // Compared after the limits are applied, so asking for a base past the end while on the last
    // one keeps its problems.
    if (place_.base != oldBase) {
        problems_.clear();  // another base's: its own come from the check
        problemTwins_.clear();
        // Matches no tier of a real base, so ShowPlace makes the problem list anew and the old
        // base's rows go.
        problemsShownFor_ = {-1, -1};
        // A check still running is of the old base, so its number must no longer be the current
        // one.
        ++checkSerial_;
    }
    ShowPlace();
    // Another base is checked at once, without the delay meant for typing.
    if (place_.base != oldBase) {
        StartCheck();
    }
}

// Shows the library after an edit and settles on the given place. The tree is filled before
// Choose, because ShowPlace marks the current tier among the tree's items and these must be the
// new ones.
void EditorWindow::ShowEdit(const Place& place) {
    ++checkSerial_;  // a check still running is of the base before the edit
    FillTree();
    Choose(place);
    // Starting a timer that is already running begins its wait again.
    checkTimer_.start();
    UpdateTitle();
    PlanWorkAhead();
}

// Makes all the tree's items anew, with the question counts as they are now. The bases come out
// folded and no tier is current, so a call that leads to ShowPlace has to follow, as in ShowEdit.
void EditorWindow::FillTree() {
    showing_ = true;
    tree_->clear();
    if (library_) {
        const auto& bases = library_->Bases();
        for (size_t b = 0; b < bases.size(); ++b) {
            auto* baseItem = new QTreeWidgetItem(tree_, {QString::fromStdString(bases[b].name)});
            // The base's item points at its first tier, so that choosing it has something to show.
            baseItem->setData(0, kPlaceRole, QPoint(static_cast<int>(b), 0));
            baseItem->setToolTip(0, baseItem->text(0));
            size_t total = 0;
            for (size_t t = 0; t < bases[b].tiers.size(); ++t) {
                const size_t count = library_->Document(bases[b].tiers[t]).Size();
                total += count;
                auto* tierItem = new QTreeWidgetItem(
                    baseItem,
                    {TierName(bases[b], t) + FileWord(bases[b].tiers[t]), QString::number(count)});
                const QString word = FileWord(bases[b].tiers[t], true);
                tierItem->setToolTip(0,
                                     QString::fromStdString(bases[b].tiers[t]) +
                                         (word.isEmpty() ? QString() : QLatin1Char('\n') + word));
                tierItem->setToolTip(1, QStringLiteral("Вопросов в уровне: %1").arg(count));
                tierItem->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
                tierItem->setData(0, kPlaceRole, QPoint(static_cast<int>(b), static_cast<int>(t)));
            }
            baseItem->setText(1, QString::number(total));
            baseItem->setToolTip(1, QStringLiteral("Вопросов в базе: %1").arg(total));
            baseItem->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    ShowTierMarks();  // the items are new: the marks of the problems shown go on them again
    showing_ = false;
}

// Draws place_ as it stands, without checking its upper bounds; Choose has done that. The list
// model comes first, since the index taken from it further down must belong to the tier now shown.
void EditorWindow::ShowPlace() {
    showing_ = true;
    const std::string* path = CurrentPath();
    model_->Show(path ? &library_->Document(*path) : nullptr);
    if (place_.base >= 0) {
        // Null when the tree has no such item; then the tree is left alone and the other panes are
        // still filled.
        QTreeWidgetItem* baseItem = tree_->topLevelItem(place_.base);
        QTreeWidgetItem* tierItem = baseItem ? baseItem->child(place_.tier) : nullptr;
        if (tierItem) {
            baseItem->setExpanded(true);
            tree_->setCurrentItem(tierItem);
        }
    }
    if (place_.question >= 0) {
        const QModelIndex index = model_->index(place_.question);
        // The author's own choice of several stays while the current one is among them.
        if (list_->currentIndex() != index || !list_->selectionModel()->isSelected(index)) {
            // Making a row current this way drops the rest of a multiple choice, hence the test
            // before it.
            list_->setCurrentIndex(index);
        }
        list_->scrollTo(index);
    }
    const bases::DocumentQuestion* question = CurrentQuestion();
    // Numbers shown to the user count from one; with no question, -1 turns into 0.
    pane_->Show(question, place_.question + 1);
    if (question) {
        preview_->Show(*question, place_.question + 1);
    } else {
        preview_->ShowNothing();
    }
    ShowFileState();
    showing_ = false;
    // The list of problems is made again when they change; here, when another tier is shown.
    if (problemsShownFor_ != std::make_pair(place_.base, place_.tier)) {
        // The tier matters because the marks on the question rows are those of one tier only.
        ShowProblems();
    }
    UpdateActions();
}

// Fills the problem panel for the whole base and, from the same pass, sorts out the problems of
// the shown tier for the marks in the question list. The title of the panel and the tree's icons
// are brought up to date as well.
void EditorWindow::ShowProblems() {
    problemsShownFor_ = {place_.base, place_.tier};
    problemList_->clear();
    std::map<size_t, std::vector<authoring::AuthorProblem>> ofTier;
    int errors = 0;
    // Goes by index because problemTwins_ runs parallel to problems_: entry i of one belongs to
    // entry i of the other.
    for (size_t i = 0; i < problems_.size(); ++i) {
        const bases::PlacedProblem& placed = problems_[i];
        const bool error = placed.problem.severity == authoring::Severity::Error;
        errors += error ? 1 : 0;
        QString text = QString::fromStdString(placed.problem.text);
        // The list of twins may be shorter; a missing entry counts as no twin.
        const std::optional<Place> twin =
            i < problemTwins_.size() ? problemTwins_[i] : std::nullopt;
        // The row then says where the other question is, counted from one, and the checker's own
        // text moves to the tooltip.
        if (twin) {
            text = QStringLiteral("тот же вопрос уже есть: уровень %1, вопрос %2 (Enter — к нему)")
                       .arg(twin->tier + 1)
                       .arg(twin->question + 1);
        }
        auto* item = new QTreeWidgetItem(
            problemList_,
            {QString::number(placed.tier + 1),
             placed.question ? QString::number(*placed.question + 1) : QStringLiteral("—"),
             QString::number(placed.problem.line), text});
        if (twin) {
            item->setData(0, kTwinRole, QPoint(twin->tier, twin->question));
            item->setToolTip(3, QString::fromStdString(placed.problem.text));
        }
        item->setIcon(0, style()->standardIcon(error ? QStyle::SP_MessageBoxCritical
                                                     : QStyle::SP_MessageBoxWarning));
        item->setData(0, kPlaceRole, static_cast<int>(i));
        // A problem without a question stays in the panel but marks no row.
        if (static_cast<int>(placed.tier) == place_.tier && placed.question) {
            ofTier[*placed.question].push_back(placed.problem);
        }
    }
    model_->SetProblems(std::move(ofTier));
    ShowTierMarks();
    // Whatever is not an error counts as a warning: seven problems with two errors give five
    // warnings.
    const int warnings = static_cast<int>(problems_.size()) - errors;
    if (auto* dock = findChild<QDockWidget*>(QStringLiteral("problemDock"))) {
        dock->setWindowTitle(QStringLiteral("Проблемы базы: ошибок %1, предупреждений %2")
                                 .arg(errors)
                                 .arg(warnings));
    }
}

// Gives each tier in the tree the icon of its worst problem. All bases are gone through, not just
// the current one, so that icons left from the base shown before are taken off.
void EditorWindow::ShowTierMarks() {
    QTreeWidgetItem* baseItem = place_.base >= 0 ? tree_->topLevelItem(place_.base) : nullptr;
    for (int b = 0; b < tree_->topLevelItemCount(); ++b) {
        QTreeWidgetItem* item = tree_->topLevelItem(b);
        for (int t = 0; t < item->childCount(); ++t) {
            std::optional<authoring::Severity> worst;
            for (const bases::PlacedProblem& placed : problems_) {
                // An error, once found, is not overwritten: a warning, an error and another
                // warning end as an error. Items of other bases match nothing and get an empty
                // icon.
                if (item == baseItem && static_cast<int>(placed.tier) == t &&
                    worst != authoring::Severity::Error) {
                    worst = placed.problem.severity;
                }
            }
            item->child(t)->setIcon(
                0, !worst ? QIcon()
                          : style()->standardIcon(*worst == authoring::Severity::Error
                                                      ? QStyle::SP_MessageBoxCritical
                                                      : QStyle::SP_MessageBoxWarning));
        }
    }
}

void EditorWindow::UpdateTitle() {
    const QString what = openedPath_.isEmpty() ? QStringLiteral("ничего не открыто") : openedPath_;
    // Qt replaces [*] with its mark for unsaved changes, or with nothing, according to
    // setWindowModified below.
    setWindowTitle(what + QStringLiteral("[*] — Редактор баз вопросов"));
    setWindowModified(library_ && library_->AnyChanged());
}

// Reached by the quit action as well as by the window's own close button. An ignored event leaves
// the window open.
void EditorWindow::closeEvent(QCloseEvent* event) {
    if (MayDropChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Null when nothing is open or no tier is chosen. The upper bounds are not tested here, so place_
// must have been through Choose since the library last shrank. The pointer leads into library_ and
// must not be kept across a change to it.
const std::string* EditorWindow::CurrentPath() const {
    if (!library_ || place_.base < 0 || place_.tier < 0) {
        return nullptr;
    }
    return &library_->Bases()[static_cast<size_t>(place_.base)]
                .tiers[static_cast<size_t>(place_.tier)];
}

// Null also for an empty tier, where the question is -1. Like CurrentPath, it gives a pointer into
// the library's own data, for use at once.
const bases::DocumentQuestion* EditorWindow::CurrentQuestion() const {
    const std::string* path = CurrentPath();
    if (!path || place_.question < 0) {
        return nullptr;
    }
    return &library_->Document(*path).At(static_cast<size_t>(place_.question));
}

}  // namespace editor
