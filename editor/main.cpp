// brivlo-editor: writes, checks and previews the game's question bases.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brivlo-editor"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Редактор баз вопросов"));
    window.show();
    return QApplication::exec();
}
