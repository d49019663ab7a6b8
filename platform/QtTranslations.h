// Qt's own words (the buttons of dialogs, the file dialog) in the user's language, from the
// translations the system has for Qt (Debian's qt6-translations-l10n). The programs' own texts
// are Russian; only Russian is loaded, so that no window mixes Russian with a third language.
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace platform {

// Installs Qt's Russian translation when locale is Russian and the system has it; the
// translator, to keep while the program runs (removed when deleted), or null.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale);

}  // namespace platform
