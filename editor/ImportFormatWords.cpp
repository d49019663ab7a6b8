/*
 * Builds the texts that explain each import format to the author, each with a two-question file
 * laid out in that format. DescribeFormat picks the builder by format name, and for CSV also by
 * whether columns were named. The builders share the questions of kSamples; those that number the
 * answers order them through NumberedAnswers and kRightPlace, so the right answer's number or
 * letter agrees with the order printed. Column names are first checked by
 * authoring::CsvLayoutOfNames, and if that fails the description holds an error with neither words
 * nor sample.
 */
#include "editor/ImportFormatWords.h"

#include <string>

#include "authoring/CsvColumns.h"

namespace editor {
namespace {

// The two questions every sample holds, the right answer first.
struct SampleQuestion {
    int tier;
    QString text;
    QStringList answers;  // the right one first
};

// The counts are relied on below: kRightPlace, NamedColumn::cells and the loops over s expect two
// questions, and the letter tables expect four answers. The texts go into CSV unquoted and into
// JSON unescaped, so they must hold no semicolon, double quote, backslash or line break.
const SampleQuestion kSamples[] = {
    {1,
     QStringLiteral("Какой город — столица Франции?"),
     {QStringLiteral("Париж"), QStringLiteral("Лион"), QStringLiteral("Марсель"),
      QStringLiteral("Ницца")}},
    {2,
     QStringLiteral("Кто написал «Войну и мир»?"),
     {QStringLiteral("Лев Толстой"), QStringLiteral("Фёдор Достоевский"),
      QStringLiteral("Антон Чехов"), QStringLiteral("Иван Тургенев")}},
};

// In the numbered samples the right answer stands second in the first question, first in the
// second, so that the number is seen to matter.
const int kRightPlace[] = {1, 0};

// The answers of a sample in their numbered order.
QStringList NumberedAnswers(size_t sample) {
    // Works on a copy, as kSamples keeps the right answer first. For sample 0 the move from 0 to 1
    // gives Лион, Париж, Марсель, Ницца, so the right number is 2; for sample 1 nothing moves and
    // the number is 1.
    QStringList answers = kSamples[sample].answers;
    answers.move(0, kRightPlace[sample]);
    return answers;
}

const QString kCsvTail = QStringLiteral(
    "Разделитель — «;», «,» или табуляция; поле с разделителем, кавычкой или переводом строки "
    "берётся в кавычки \"…\", кавычка в нём удваивается. Файл — в UTF-8 или Windows-1251. "
    "Строка с другим числом полей, пустым вопросом или ответом пропускается с замечанием.");

FormatDescription SixColumns() {
    FormatDescription out;
    out.words = QStringLiteral(
                    "Одна строка — один вопрос, шесть столбцов: уровень (1, 2, 3 или пусто), "
                    "вопрос, верный ответ и три неверных — так пишет экспорт; строка заголовка "
                    "пропускается. Если заголовок называет вопрос, четыре ответа и верный "
                    "(«Вопрос; Ответ 1; … Ответ 4; Правильный ответ», можно с уровнем и временем, "
                    "в любом порядке), столбцы берутся по нему, а верный ответ — его номер 1–4 "
                    "или буква A–D (А–Г). ") +
                kCsvTail;
    QStringList lines{QStringLiteral(
        "Уровень;Вопрос;Верный ответ;Неверный ответ 1;Неверный ответ 2;Неверный ответ 3")};
    for (const SampleQuestion& sample : kSamples) {
        // The first sample gives 1;Какой город — столица Франции?;Париж;Лион;Марсель;Ницца. The
        // answers keep their stored order, because here the right one is known by its column and
        // needs no number.
        lines << QString::number(sample.tier) + QLatin1Char(';') + sample.text + QLatin1Char(';') +
                     sample.answers.join(QLatin1Char(';'));
    }
    out.sample = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return out;
}

// One column of a named layout: how the description names it, its header cell, and its cell in
// each sample row.
struct NamedColumn {
    QString word;
    QString header;
    QString cells[2];
};

// Finds the column by its name, ignoring case and outer spaces. NamedColumns calls this only once
// CsvLayoutOfNames has accepted the list, and the answer columns depend on that: the digit indexes
// the four answers directly, so only a1 to a4 may arrive here.
NamedColumn ColumnOfName(const QString& name) {
    const QString lower = name.trimmed().toLower();
    if (lower == QStringLiteral("question")) {
        return {QStringLiteral("вопрос"),
                QStringLiteral("Вопрос"),
                {kSamples[0].text, kSamples[1].text}};
    }
    if (lower.size() == 2 && lower[0] == QLatin1Char('a')) {
        // For a2 the place is 1: the header reads «Ответ 2» and the cells are Париж and Фёдор
        // Достоевский.
        const auto place = static_cast<qsizetype>(lower[1].unicode() - u'1');
        return {QStringLiteral("ответ %1").arg(place + 1),
                QStringLiteral("Ответ %1").arg(place + 1),
                {NumberedAnswers(0)[place], NumberedAnswers(1)[place]}};
    }
    if (lower == QStringLiteral("right")) {
        // kRightPlace counts from 0 and the file from 1, so the cells are 2 and 1, matching the
        // order NumberedAnswers gives the answer columns.
        return {QStringLiteral("номер верного ответа (1–4 или буква A–D, А–Г)"),
                QStringLiteral("Номер верного"),
                {QString::number(kRightPlace[0] + 1), QString::number(kRightPlace[1] + 1)}};
    }
    if (lower == QStringLiteral("tier")) {
        return {QStringLiteral("уровень (1, 2, 3 или пусто)"),
                QStringLiteral("Уровень"),
                {QString::number(kSamples[0].tier), QString::number(kSamples[1].tier)}};
    }
    if (lower == QStringLiteral("time")) {
        return {QStringLiteral("время (не читается)"),
                QStringLiteral("Время"),
                {QStringLiteral("30"), QStringLiteral("45")}};
    }
    return {QStringLiteral("столбец, который не читается"),
            QStringLiteral("Заметка"),
            {QStringLiteral("—"), QStringLiteral("—")}};
}

FormatDescription NamedColumns(const QStringList& names) {
    FormatDescription out;
    std::vector<std::string> given;
    for (const QString& name : names) {
        given.push_back(name.toStdString());
    }
    // The layout itself is not used, only whether the names make one. On failure words and sample
    // stay empty and the problem's text becomes the error.
    if (const m1::Result<authoring::CsvLayout> layout = authoring::CsvLayoutOfNames(given);
        !layout) {
        out.error = QString::fromStdString(layout.ProblemText());
        return out;
    }
    QStringList words;
    QStringList header;
    QStringList rows[2];
    // Words, header and both rows grow together, one entry a name, so each cell stays under its
    // header in whatever order the names come. With question, a1, a2, a3, a4, right the first row
    // ends in Лион;Париж;Марсель;Ницца;2.
    for (const QString& name : names) {
        const NamedColumn column = ColumnOfName(name);
        words << column.word;
        header << column.header;
        rows[0] << column.cells[0];
        rows[1] << column.cells[1];
    }
    // Ignores case but not spaces, so the names should come trimmed, as CsvColumnNamesOf returns
    // them.
    out.givesTiers = names.contains(QStringLiteral("tier"), Qt::CaseInsensitive);
    out.words =
        QStringLiteral("Одна строка — один вопрос, столбцы по порядку: %1. ")
            .arg(words.join(QStringLiteral(", "))) +
        QStringLiteral(
            "Первая строка, где в столбце верного ответа не номер и не буква, — "
            "заголовок, она пропускается. ") +
        (out.givesTiers ? QString()
                        : QStringLiteral("Уровня в таблице нет: выберите его в поле «Уровень». ")) +
        kCsvTail;
    out.sample = QStringList{header.join(QLatin1Char(';')), rows[0].join(QLatin1Char(';')),
                             rows[1].join(QLatin1Char(';'))}
                     .join(QLatin1Char('\n')) +
                 QLatin1Char('\n');
    return out;
}

FormatDescription Gift() {
    FormatDescription out;
    out.words = QStringLiteral(
        "Вопросы через пустую строку: текст вопроса и в фигурных скобках ровно четыре ответа, "
        "верный со знаком «=», неверные со знаком «~». Строка «$CATEGORY: уровень N» даёт "
        "уровень N вопросам после неё. Строки с «//» — комментарии; вопросы с другим числом "
        "ответов, «верно/неверно» и короткие ответы пропускаются с замечанием.");
    // The first question on one line, the second with an answer a line: both are read.
    const SampleQuestion& first = kSamples[0];
    // In the question line mid(1) leaves out the right answer, which has its own «=», and the join
    // marks the rest: {=Париж ~Лион ~Марсель ~Ницца}. The empty last entry is the blank line that
    // parts the questions.
    QStringList lines{QStringLiteral("$CATEGORY: уровень %1").arg(first.tier),
                      first.text + QStringLiteral(" {=") + first.answers[0] + QStringLiteral(" ~") +
                          first.answers.mid(1).join(QStringLiteral(" ~")) + QLatin1Char('}'),
                      QString()};
    const SampleQuestion& second = kSamples[1];
    lines << QStringLiteral("$CATEGORY: уровень %1").arg(second.tier)
          << second.text + QStringLiteral(" {") << QLatin1Char('=') + second.answers[0];
    for (qsizetype i = 1; i < second.answers.size(); ++i) {
        lines << QLatin1Char('~') + second.answers[i];
    }
    lines << QStringLiteral("}") << QString();
    out.sample = lines.join(QLatin1Char('\n'));
    return out;
}

FormatDescription Aiken() {
    FormatDescription out;
    out.givesTiers = false;
    out.words = QStringLiteral(
        "Вопрос, за ним четыре варианта «A. текст» (или «A) текст», буквы A–D или А–Г) и строка "
        "«ANSWER: буква» (или «ОТВЕТ: буква»); между вопросами пустая строка. Уровня в формате "
        "нет: выберите его в поле «Уровень».");
    // Each question uses its own alphabet, so the sample shows both kinds of letters and both
    // marks after them that the words mention.
    const QString latin[] = {QStringLiteral("A. "), QStringLiteral("B. "), QStringLiteral("C. "),
                             QStringLiteral("D. ")};
    const QString russian[] = {QStringLiteral("А) "), QStringLiteral("Б) "), QStringLiteral("В) "),
                               QStringLiteral("Г) ")};
    QStringList lines;
    for (size_t s = 0; s < 2; ++s) {
        const QString* letters = s == 0 ? latin : russian;
        lines << kSamples[s].text;
        const QStringList answers = NumberedAnswers(s);
        for (qsizetype i = 0; i < answers.size(); ++i) {
            lines << letters[i] + answers[i];
        }
        // Cuts the letter from the same label the answer was given: place 1 takes «B. » and writes
        // ANSWER: B, place 0 takes «А) » and writes ОТВЕТ: А.
        lines << (s == 0 ? QStringLiteral("ANSWER: ") : QStringLiteral("ОТВЕТ: ")) +
                     letters[kRightPlace[s]].left(1)
              << QString();
    }
    out.sample = lines.join(QLatin1Char('\n'));
    return out;
}

QString JsonText(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

FormatDescription OpenTdb() {
    FormatDescription out;
    out.words = QStringLiteral(
        "Ответ сервиса вопросов, сохранённый в файл (JSON): вопросы в «results», берутся "
        "только вопросы «multiple» с тремя неверными ответами. Уровень — по сложности: easy — "
        "1, medium — 2, hard — 3.");
    // Stands in the order of kSamples and has to agree with its tiers: easy for tier 1, medium for
    // tier 2.
    const QString difficulty[] = {QStringLiteral("easy"), QStringLiteral("medium")};
    QStringList results;
    for (size_t s = 0; s < 2; ++s) {
        const SampleQuestion& sample = kSamples[s];
        QStringList wrong;
        for (qsizetype i = 1; i < sample.answers.size(); ++i) {
            wrong << JsonText(sample.answers[i]);
        }
        // The four texts go in through one arg call, which fills the places in a single pass, so a
        // percent sign in a question or answer would not be taken for a place.
        results << QStringLiteral(
                       "  {\"type\": \"multiple\", \"difficulty\": \"%1\",\n"
                       "   \"question\": %2,\n"
                       "   \"correct_answer\": %3,\n"
                       "   \"incorrect_answers\": [%4]}")
                       .arg(difficulty[s], JsonText(sample.text), JsonText(sample.answers[0]),
                            wrong.join(QStringLiteral(", ")));
    }
    out.sample = QStringLiteral("{\"response_code\": 0, \"results\": [\n") +
                 results.join(QStringLiteral(",\n")) + QStringLiteral("\n]}\n");
    return out;
}

}  // namespace

// DescribeFormat tests for the first three names, and opentdb is what remains there; a format
// added here without a branch of its own would get the JSON description.
const std::vector<ImportFormatChoice>& ImportFormatChoices() {
    static const std::vector<ImportFormatChoice> choices = {
        {QStringLiteral("csv"), QStringLiteral("CSV — таблица, строка на вопрос")},
        {QStringLiteral("gift"), QStringLiteral("GIFT — вопрос и ответы в фигурных скобках")},
        {QStringLiteral("aiken"), QStringLiteral("Aiken — вопрос, варианты A–D и строка ANSWER:")},
        {QStringLiteral("opentdb"), QStringLiteral("JSON — ответ сервиса вопросов")},
    };
    return choices;
}

// The empty names of the first choice send DescribeFormat to SixColumns; the other two go through
// NamedColumns.
const std::vector<CsvColumnChoice>& CsvColumnChoices() {
    static const std::vector<CsvColumnChoice> choices = {
        {QStringLiteral("по строке заголовка, иначе шесть: уровень, вопрос, верный, три неверных"),
         {}},
        {QStringLiteral("уровень, вопрос, ответы 1–4, номер верного"),
         {QStringLiteral("tier"), QStringLiteral("question"), QStringLiteral("a1"),
          QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4"),
          QStringLiteral("right")}},
        {QStringLiteral("вопрос, ответы 1–4, номер верного"),
         {QStringLiteral("question"), QStringLiteral("a1"), QStringLiteral("a2"),
          QStringLiteral("a3"), QStringLiteral("a4"), QStringLiteral("right")}},
    };
    return choices;
}

QStringList CsvColumnNamesOf(const QString& list) {
    // Splitting an empty string yields one empty name, which would make DescribeFormat take the
    // list for named columns instead of the six.
    if (list.trimmed().isEmpty()) {
        return {};
    }
    QStringList names;
    for (const QString& name : list.split(QLatin1Char(','))) {
        // An empty part is kept as an empty name: in «question,,a1» dropping it would shift a1
        // from the third column to the second.
        names << name.trimmed();
    }
    return names;
}

FormatDescription DescribeFormat(const QString& format, const QStringList& columns) {
    if (format == QStringLiteral("csv")) {
        return columns.isEmpty() ? SixColumns() : NamedColumns(columns);
    }
    if (format == QStringLiteral("gift")) {
        return Gift();
    }
    if (format == QStringLiteral("aiken")) {
        return Aiken();
    }
    return OpenTdb();
}

}  // namespace editor
