/*
 * Reads the chosen files for an import and words in Russian why nothing can come of them.
 * ReadForImport turns the request into the arguments of bases::ReadImportSources, and its result
 * goes to WhyNothingImports, where an empty answer means the import can go on. An unknown format
 * comes back as a failed read, so it is reported the same way as a file that cannot be read.
 */
#include "editor/ImportReading.h"

#include "authoring/CsvColumns.h"
#include "authoring/Formats.h"

namespace editor {
namespace {

// As many lines as a message box shows whole.
constexpr int kMostLinesTold = 10;

// "у 1 вопроса", "у 5 вопросов".
QString OfQuestions(int32_t count) {
    // 21 takes the singular, while 11 and 111 do not, hence the second test.
    const bool one = count % 10 == 1 && count % 100 != 11;
    return QStringLiteral("у %1 %2").arg(count).arg(one ? QStringLiteral("вопроса")
                                                        : QStringLiteral("вопросов"));
}

// The first notes (errors only, or all), one a line, and how many more there are.
QStringList FirstNotes(const std::vector<bases::ImportMessage>& notes, bool errorsOnly) {
    QStringList lines;
    int32_t more = 0;
    for (const bases::ImportMessage& note : notes) {
        if (errorsOnly && !note.error) {
            continue;
        }
        // The cap counts only notes that pass the filter: 13 errors among any number of warnings
        // give ten lines and «…и ещё 3.»
        if (lines.size() < kMostLinesTold) {
            lines << ImportNoteLine(note);
        } else {
            ++more;
        }
    }
    if (more > 0) {
        lines << QStringLiteral("…и ещё %1.").arg(more);
    }
    return lines;
}

}  // namespace

bases::ImportSources ReadForImport(const ImportRequest& request) {
    const authoring::ImportFormat* format =
        authoring::FindImportFormat(request.format.toStdString());
    if (!format) {
        bases::ImportSources none;
        none.read = m1::Problem{"неизвестный формат " + request.format.toStdString()};
        return none;
    }
    authoring::ReadOptions options;
    for (const QString& name : request.columns) {
        options.columns.push_back(name.toStdString());
    }
    std::vector<std::string> files;
    for (const QString& file : request.files) {
        files.push_back(file.toStdString());
    }
    return bases::ReadImportSources(*format, files, request.tier, options);
}

QString ImportNoteLine(const bases::ImportMessage& message) {
    return QString::fromStdString(bases::NoteLine(message));
}

QString WhyNothingImports(const bases::ImportSources& sources, bool tried) {
    const QString nothing =
        tried ? QStringLiteral("ничего не добавлено") : QStringLiteral("импорт ничего не добавит");
    const QString Nothing = nothing.left(1).toUpper() + nothing.mid(1);
    QStringList lines;
    // Only the first reason that holds is told, so missing tiers are named only once the files
    // read without errors.
    if (!sources.read) {
        lines << QStringLiteral("Файл не прочитан, %1:").arg(nothing)
              << QString::fromStdString(sources.read.ProblemText());
    } else if (sources.errors > 0) {
        lines << QStringLiteral("В файлах есть ошибки, %1 (ошибок: %2):")
                     .arg(nothing)
                     .arg(sources.errors)
              << FirstNotes(sources.notes, true);
    } else if (sources.withoutTier > 0) {
        // For 21 such questions after an import it begins «Ничего не добавлено: у 21 вопроса не
        // указан уровень.»
        lines << QStringLiteral(
                     "%1: %2 не указан уровень. Выберите уровень для них в окне импорта.")
                     .arg(Nothing, OfQuestions(sources.withoutTier));
    } else if (sources.questions.empty()) {
        // No errors are counted by now, so the notes are listed unfiltered: the warnings can tell
        // why no question is left.
        lines << QStringLiteral("%1: в файлах нет ни одного вопроса, который можно импортировать.")
                     .arg(Nothing)
              << FirstNotes(sources.notes, false);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace editor
