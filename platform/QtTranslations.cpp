/*
 * Loads and installs Qt's own texts in Russian, for a Russian locale only.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform {

std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale) {
    if (locale.language() != QLocale::Russian) {
        return nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    // Looks in Qt's translations folder for a file such as qtbase_ru.qm; when loading or
    // installing fails, the translator is destroyed on return.
    if (!translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator;
}

}  // namespace platform
