/*
 * Answers help and version requests with a finished string and leaves the printing to the caller.
 * Only the first argument is looked at; an empty optional means the launcher should go on.
 */
#include "packaging/launcher/OwnOptions.h"

#include <string_view>

namespace launcher {

namespace {

// An empty userFolder means that no game folder could be worked out; the help then says so in
// place of the path.
std::string HelpText(const std::string& userFolder) {
    return "Использование: brivlo [--help | --version]\n"
           "Запускает игру-викторину «Знатокус .ЗЕТ» для двух–восьми игроков за одним "
           "компьютером.\n"
           "\n"
           "Игра работает в вашей папке игры — $XDG_DATA_HOME/brivlo, обычно "
           "~/.local/share/brivlo\n"
           "(сейчас: " +
           (userFolder.empty() ? std::string("не задана, нет HOME") : userFolder) +
           "). Первый запуск копирует туда базы\n"
           "вопросов игры, следующие добавляют базы, пришедшие с обновлением; ваши базы и\n"
           "правки не меняются. Свои базы правит brivlo-editor, проверяет brivlo-base.\n"
           "\n"
           "  --help     показать эту справку и выйти\n"
           "  --version  показать версию и выйти\n";
}

}  // namespace

std::optional<std::string> OwnOptionAnswer(int argc, char** argv, const std::string& userFolder) {
    // With no argument there is no option to read at argv[1].
    if (argc < 2) {
        return std::nullopt;
    }
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h") {
        return HelpText(userFolder);
    }
    if (option == "--version") {
        return std::string("brivlo ") + BRIVLO_VERSION + "\n";
    }
    return std::nullopt;
}

}  // namespace launcher
