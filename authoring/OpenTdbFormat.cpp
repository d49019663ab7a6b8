/*
 * Turns saved answers of the trivia API into questions with one right and three wrong answers. The
 * bytes are decoded, read as JSON, and each top-level value goes from TakeTopLevel, by way of
 * TakeResponse when it is a whole server answer, to TakeResult, which finds out how the object's
 * texts are encoded and builds the Question. An object that cannot be used leaves a note and the
 * next one is taken. Questions, notes and the running number of results gather in one Importer.
 */
#include "authoring/OpenTdbFormat.h"

#include <optional>
#include <string>
#include <vector>

#include "authoring/HtmlEntities.h"
#include "authoring/JsonReader.h"
#include "authoring/SourceLines.h"
#include "authoring/TextDecoding.h"

namespace authoring {
namespace {

using json::Kind;
using json::Value;

// Chosen for each result object, not for the file, so answers saved with different encodings can
// stand together.
enum class Encoding { Html, Percent, Base64 };

const Value* StringMember(const Value& object, std::string_view key) {
    const Value* member = object.Find(key);
    return member != nullptr && member->Is(Kind::String) ? member : nullptr;
}

// Good for one source, since Take moves result_ out at its end.
class Importer {
  public:
    ImportResult Take(std::string_view bytes) {
        DecodedSource source = DecodeSource(bytes);
        const json::Document document = json::Read(source.text);
        for (const Value& value : document.values) {
            TakeTopLevel(value);
        }
        // The values read before the error have been taken by now, so their questions are kept and
        // the note tells where reading stopped.
        if (!document.complete) {
            result_.notes.push_back(
                {document.errorLine,
                 "файл не читается как JSON дальше этого места: " + document.error,
                 document.errorColumn});
        }
        return WithSourceNotes(std::move(result_), std::move(source.notes));
    }

  private:
    // A note at where value starts; a saved answer is often one line, so the column tells where.
    void Note(const Value& at, std::string text) {
        result_.notes.push_back({at.line, std::move(text), at.column});
    }
    // A note about the result object being read, naming it by its place among the file's results.
    void NoteResult(const Value& at, std::string text) {
        Note(at, std::move(text) + " (вопрос " + std::to_string(results_) + ")");
    }

    static bool IsResponse(const Value& value) {
        return value.Find("results") != nullptr || value.Find("response_code") != nullptr;
    }

    // One of these members is enough: an incomplete result still goes to TakeResult, whose note
    // says what it lacks.
    static bool IsResult(const Value& value) {
        for (const char* key : {"type", "question", "correct_answer", "incorrect_answers"}) {
            if (value.Find(key) != nullptr) {
                return true;
            }
        }
        return false;
    }

    void TakeTopLevel(const Value& value) {
        if (value.Is(Kind::Object)) {
            if (IsResponse(value)) {
                TakeResponse(value);
            } else if (IsResult(value)) {
                TakeResult(value);
            } else {
                Note(value, "в ответе сервера нет списка вопросов «results»");
            }
            return;
        }
        if (value.Is(Kind::Array)) {
            // Saved answers put together, or the result objects alone.
            for (const Value& item : value.items) {
                if (item.Is(Kind::Object) && IsResponse(item)) {
                    TakeResponse(item);
                } else {
                    // Items of any other kind go there too, even numbers and strings, and get a
                    // number and a note of their own.
                    TakeResult(item);
                }
            }
            return;
        }
        Note(value, "это не ответ сервера с вопросами: нужен объект JSON или массив");
    }

    void TakeResponse(const Value& response) {
        const Value* code = response.Find("response_code");
        // The text is compared as written, so the number 0 and the string "0" both pass, while
        // null, true or an array has an empty text and gets a note. Another code does not keep the
        // results below from being read.
        if (code != nullptr && code->text != "0") {
            Note(*code, ResponseCodeNote(*code));
        }
        const Value* results = response.Find("results");
        if (results == nullptr) {
            if (code == nullptr) {
                Note(response, "в ответе сервера нет списка вопросов «results»");
            }
            return;
        }
        if (!results->Is(Kind::Array)) {
            Note(*results, "«results» в ответе сервера не список");
            return;
        }
        for (const Value& item : results->items) {
            TakeResult(item);
        }
    }

    static std::string ResponseCodeNote(const Value& code) {
        // Indexed by the code's digit; the empty entry only keeps the positions in step, as 0
        // never reaches the lookup.
        static constexpr std::string_view kMeanings[] = {
            "",
            "вопросов такого вида у сервера не нашлось",
            "в запросе был неверный параметр",
            "ключ сеанса не найден",
            "ключ сеанса исчерпан: все вопросы уже выданы",
            "запросы шли слишком часто",
        };
        const std::string shown = ShortForNote(code.text);
        // The length test keeps text[0] off an empty text, and the bounds have to match the table.
        // "5" picks the last entry, "6" or "12" gets the general wording.
        if (code.text.size() == 1 && code.text[0] >= '1' && code.text[0] <= '5') {
            return "ответ сервера с кодом " + shown + ": " +
                   std::string(kMeanings[code.text[0] - '0']);
        }
        return "ответ сервера с кодом " + (shown.empty() ? std::string("без значения") : shown) +
               ", а не 0";
    }

    // How the texts of one result object are written.
    static Encoding Detect(const Value& object) {
        // A type that is a String decides about base64 alone; the question is tried only when
        // there is none.
        if (const Value* type = StringMember(object, "type")) {
            const std::optional<std::string> decoded = DecodeBase64(type->text, true);
            if (decoded && (*decoded == "multiple" || *decoded == "boolean")) {
                return Encoding::Base64;
            }
        } else if (const Value* question = StringMember(object, "question")) {
            // Without a type: base64 when the question reads as base64 text with blanks in it.
            const std::optional<std::string> decoded = DecodeBase64(question->text, true);
            // Ordinary letters can pass as base64 and decode to arbitrary bytes, so the result
            // must also hold a blank and be UTF-8 that RepairUtf8 leaves unchanged.
            if (decoded && decoded->find(' ') != std::string::npos &&
                RepairUtf8(*decoded) == *decoded) {
                return Encoding::Base64;
            }
        }
        // Percent-encoded texts have no blanks left in them. Every question has one unless it is
        // encoded, and its punctuation then shows as %XX.
        bool blank = false;
        bool percent = false;
        const auto look = [&](const Value* value) {
            if (value != nullptr && value->Is(Kind::String)) {
                blank = blank || value->text.find(' ') != std::string::npos;
                percent = percent || HasPercentSequence(value->text);
            }
        };
        look(object.Find("question"));
        look(object.Find("correct_answer"));
        look(object.Find("category"));
        if (const Value* wrong = object.Find("incorrect_answers");
            wrong && wrong->Is(Kind::Array)) {
            for (const Value& item : wrong->items) {
                look(&item);
            }
        }
        // A blank in any of the texts rules Percent out: Who%20won%3F gives Percent if no other
        // text has a blank, "Is 5%20 a code?" gives Html. Plain texts end as Html too.
        return percent && !blank ? Encoding::Percent : Encoding::Html;
    }

    static std::optional<std::string> Decode(std::string_view raw, Encoding encoding) {
        switch (encoding) {
            case Encoding::Html:
                return DecodeHtmlEntities(raw);
            case Encoding::Percent:
                return DecodePercent(raw);
            case Encoding::Base64:
                return DecodeBase64(raw, false);
        }
        return std::nullopt;
    }

    // A decoded text as the game can show it: whole UTF-8, control characters as blanks, no
    // blanks at its ends.
    static std::string Clean(std::string_view decoded, bool& repaired) {
        bool replaced = false;
        std::string text = RepairUtf8(decoded, &replaced);
        repaired = repaired || replaced;
        // Going byte by byte is possible because every byte of a longer UTF-8 character is 0x80 or
        // above. The cast matters where char is signed: such bytes would be negative there and
        // pass for control characters.
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                c = ' ';
            }
        }
        // A text of blanks alone becomes empty, which TakeResult treats as missing. For " Paris "
        // first is 1 and the last sign is at 5, so 5 - 1 + 1 = 5 characters stay.
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) {
            return {};
        }
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    // Type, list and texts are checked in turn, and the first failure writes a note and ends the
    // work. The Question is added only in the last step, so a skipped object leaves nothing
    // half-filled in the result.
    void TakeResult(const Value& object) {
        // Counted before any check, so skipped objects have a number too and the notes follow the
        // order in the file.
        ++results_;
        if (!object.Is(Kind::Object)) {
            NoteResult(object, "вопрос пропущен: это не объект JSON");
            return;
        }
        const Encoding encoding = Detect(object);
        bool repaired = false;
        // A member's text decoded; nothing when it is missing, not a string or not decodable.
        const auto text = [&](const Value* value) -> std::optional<std::string> {
            if (value == nullptr || !value->Is(Kind::String)) {
                return std::nullopt;
            }
            const std::optional<std::string> decoded = Decode(value->text, encoding);
            if (!decoded) {
                return std::nullopt;
            }
            return Clean(*decoded, repaired);
        };
        // A base64 text can be present and still fail to decode, so the note then names both
        // causes.
        const char* const kUnreadable =
            encoding == Encoding::Base64 ? " (или он не читается как base64)" : "";

        const Value* typeValue = object.Find("type");
        // An object without a type is taken as multiple choice, and the number of its wrong
        // answers decides.
        if (typeValue != nullptr) {
            const std::optional<std::string> type = text(typeValue);
            if (!type) {
                NoteResult(object, "вопрос пропущен: у него нет понятного типа (type)");
                return;
            }
            if (*type == "boolean") {
                NoteResult(object,
                           "вопрос «верно или неверно» пропущен: в игре у вопроса четыре ответа");
                return;
            }
            if (*type != "multiple") {
                NoteResult(object,
                           "вопрос пропущен: тип «" + ShortForNote(*type) +
                               "», а игра берёт только вопросы с выбором ответа (multiple)");
                return;
            }
        }

        const Value* wrongList = object.Find("incorrect_answers");
        if (wrongList == nullptr || !wrongList->Is(Kind::Array)) {
            NoteResult(object, "вопрос пропущен: нет списка неверных ответов (incorrect_answers)");
            return;
        }
        // The loop over the wrong answers relies on exactly three items here; with the right one
        // they fill the four places.
        if (wrongList->items.size() != 3) {
            NoteResult(object, "вопрос пропущен: неверных ответов " +
                                   std::to_string(wrongList->items.size()) + ", а нужно три");
            return;
        }

        Question question;
        question.line = object.line;
        question.column = object.column;
        const std::optional<std::string> questionText = text(object.Find("question"));
        if (!questionText || questionText->empty()) {
            NoteResult(object,
                       std::string("вопрос пропущен: нет текста вопроса (question)") + kUnreadable);
            return;
        }
        question.text = *questionText;
        const std::optional<std::string> right = text(object.Find("correct_answer"));
        if (!right || right->empty()) {
            NoteResult(object, std::string("вопрос пропущен: нет верного ответа (correct_answer)") +
                                   kUnreadable);
            return;
        }
        // The right answer takes place 0, which question.right names below, and the wrong ones
        // follow at 1 to 3. A change of this order has to change right as well.
        question.answers[0] = *right;
        for (size_t i = 0; i < 3; ++i) {
            const std::optional<std::string> wrong = text(&wrongList->items[i]);
            if (!wrong || wrong->empty()) {
                NoteResult(object, "вопрос пропущен: нет " + std::to_string(i + 1) +
                                       "-го неверного ответа" + kUnreadable);
                return;
            }
            question.answers[i + 1] = *wrong;
        }
        question.right = 0;

        if (const Value* difficultyValue = object.Find("difficulty")) {
            const std::optional<std::string> difficulty = text(difficultyValue);
            // An optional without a value equals none of these words, so an undecodable difficulty
            // ends in the note, shown as empty. The question is still taken and its tier stays as
            // Question sets it, just as when difficulty is missing.
            if (difficulty == "easy") {
                question.tier = 1;
            } else if (difficulty == "medium") {
                question.tier = 2;
            } else if (difficulty == "hard") {
                question.tier = 3;
            } else {
                NoteResult(object, "сложность «" + ShortForNote(difficulty.value_or("")) +
                                       "» не easy, medium или hard: уровень вопроса не задан");
            }
        }
        // One note however many texts were repaired, and only for a question that is taken, as
        // skipped ones have returned above.
        if (repaired) {
            NoteResult(
                object,
                "в текстах вопроса были байты не в UTF-8, они заменены знаком «\xEF\xBF\xBD»");
        }
        result_.questions.push_back(std::move(question));
    }

    ImportResult result_;
    int32_t results_ = 0;  // the result objects met so far
};

}  // namespace

// Each call gets a new Importer, so the numbers in the notes start from 1 for every source.
ImportResult ParseOpenTdb(std::string_view bytes) {
    return Importer().Take(bytes);
}

}  // namespace authoring
