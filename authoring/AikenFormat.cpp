#include "authoring/AikenFormat.h"

#include <optional>

#include "authoring/SourceLines.h"
#include "authoring/TextDecoding.h"

namespace authoring {
namespace {

// An option's letter: where it stands in its alphabet, how it is written (a capital), and the
// Latin letter it looks like, if any.
struct Letter {
    int32_t place = 0;
    std::string written;
    std::string lookalike;
};

// The letter the text starts with and its length in bytes: A to Z, А to Е, either case.
std::optional<std::pair<Letter, size_t>> LeadingLetter(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto c = static_cast<unsigned char>(text[0]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        const char upper = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        return std::pair{Letter{upper - 'A', std::string(1, upper), std::string(1, upper)},
                         size_t{1}};
    }
    if (text.size() < 2 || c != 0xD0) {
        return std::nullopt;
    }
    const auto next = static_cast<unsigned char>(text[1]);
    int32_t place = -1;
    if (next >= 0x90 && next <= 0x95) {  // А to Е
        place = next - 0x90;
    } else if (next >= 0xB0 && next <= 0xB5) {  // а to е
        place = next - 0xB0;
    }
    if (place < 0) {
        return std::nullopt;
    }
    static constexpr const char* kLookalike[] = {"A", "", "B", "", "", "E"};
    std::string written = "\xD0";
    written += static_cast<char>(0x90 + place);
    return std::pair{Letter{place, std::move(written), kLookalike[place]}, size_t{2}};
}

// The answer letter may be any letter that looks like one of the options' letters, so a Russian
// С names a Latin C as well.
std::optional<Letter> AnswerLetter(std::string_view text) {
    if (text.starts_with("\xD0\xA1") || text.starts_with("\xD1\x81")) {  // С, с
        Letter es{-1, "\xD0\xA1", "C"};
        text.remove_prefix(2);
        return TrimBlanks(text).empty() ? std::optional{es} : std::nullopt;
    }
    auto letter = LeadingLetter(text);
    if (!letter) {
        return std::nullopt;
    }
    text.remove_prefix(letter->second);
    if (text.starts_with('.') || text.starts_with(')')) {
        text.remove_prefix(1);
    }
    if (!TrimBlanks(text).empty()) {
        return std::nullopt;
    }
    return letter->first;
}

struct Option {
    Letter letter;
    std::string text;
    int32_t line;
};

// A word joiner before a question text that would read as an option or an answer line: it is
// invisible, readers of the format that do not know it keep it as part of the text, and this
// reader drops it.
constexpr std::string_view kTextMark = "\xE2\x81\xA0";  // U+2060

// "A. text", "A) text", "A)text", "A." at the end of a line.
std::optional<Option> ReadOption(std::string_view line, int32_t number) {
    const auto letter = LeadingLetter(line);
    if (!letter) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(letter->second);
    if (!rest.starts_with('.') && !rest.starts_with(')')) {
        return std::nullopt;
    }
    const bool bracket = rest.starts_with(')');
    rest.remove_prefix(1);
    const std::string_view text = TrimBlanks(rest);
    if (!bracket && !rest.empty() && text.data() == rest.data()) {
        return std::nullopt;  // "A.B" or "т.е." is text, not an option; "A)B" is one
    }
    return Option{letter->first, std::string(text), number};
}

// The part after "ANSWER:" or "ОТВЕТ:", or nothing when the line is not an answer line.
std::optional<std::string_view> ReadAnswerLine(std::string_view line) {
    std::string_view rest;
    const std::string lower = LowerCase(line.substr(0, 12));
    if (lower.starts_with("answer")) {
        rest = line.substr(6);
    } else if (lower.starts_with("ответ")) {
        rest = line.substr(10);
    } else {
        return std::nullopt;
    }
    // The sign right after the word: "ANSWER" ending one line and ": B" starting the next make
    // a question text, and the writer must be able to write it back.
    if (!rest.starts_with(':')) {
        return std::nullopt;
    }
    return TrimBlanks(rest.substr(1));
}

std::string Skipped(const std::string& why) {
    return "вопрос пропущен: " + why;
}

class Reader {
  public:
    ImportResult Read(std::string_view text) {
        for (const SourceLine& source : SplitLines(text)) {
            Take(TrimBlanks(source.text), source.number);
        }
        if (state_ == State::kQuestion) {
            Abandon();
        }
        return std::move(result_);
    }

  private:
    enum class State { kIdle, kQuestion, kOrphan };

    void Take(std::string_view line, int32_t number) {
        if (line.empty()) {
            blankSince_ = true;
            return;
        }
        const bool marked = line.starts_with(kTextMark);
        if (marked) {
            line = TrimBlanks(line.substr(kTextMark.size()));
        }
        const auto answer = marked ? std::nullopt : ReadAnswerLine(line);
        auto option = marked ? std::nullopt : ReadOption(line, number);
        switch (state_) {
            case State::kIdle:
                if (answer) {
                    Note(number, "строка ответа без вопроса пропущена");
                } else if (option && option->letter.place == 0) {
                    Note(number, "вопрос потерян: строка «" + ShortForNote(line) +
                                     "» читается как вариант «" + option->letter.written +
                                     "» без вопроса, она и варианты до строки ответа пропущены "
                                     "(текст вопроса, который начинается так, пишите после "
                                     "невидимого знака U+2060, как его пишет export)");
                    state_ = State::kOrphan;
                } else {
                    Start(line, number);
                }
                return;
            case State::kOrphan:
                if (answer) {
                    state_ = State::kIdle;
                } else if (!option) {
                    Start(line, number);
                }
                return;
            case State::kQuestion:
                if (answer) {
                    Finish(*answer);
                    state_ = State::kIdle;
                } else if (option) {
                    options_.push_back(std::move(*option));
                } else if (options_.empty() && !blankSince_) {
                    question_.text += ' ';
                    question_.text += line;
                } else {
                    Abandon();
                    Start(line, number);
                }
                blankSince_ = false;
                return;
        }
    }

    void Start(std::string_view line, int32_t number) {
        question_ = Question{};
        question_.text = std::string(line);
        question_.line = number;
        options_.clear();
        blankSince_ = false;
        state_ = State::kQuestion;
    }

    // The question ends without its answer line.
    void Abandon() {
        Note(question_.line,
             Skipped(options_.empty() ? "у него нет вариантов ответа"
                                      : "после вариантов нет строки «ANSWER: буква»"));
        state_ = State::kIdle;
    }

    void Finish(std::string_view answer) {
        if (options_.empty()) {
            Note(question_.line, Skipped("у него нет вариантов ответа"));
            return;
        }
        for (size_t i = 0; i < options_.size(); ++i) {
            if (options_[i].letter.place != static_cast<int32_t>(i)) {
                Note(question_.line,
                     Skipped("вариант «" + options_[i].letter.written + "» в строке " +
                             std::to_string(options_[i].line) +
                             " стоит не на своём месте, варианты идут по порядку: A, B, C, D"));
                return;
            }
        }
        if (options_.size() != 4) {
            Note(question_.line,
                 Skipped("у него " + AnswerCount(options_.size()) + ", а нужно ровно 4"));
            return;
        }
        for (const Option& option : options_) {
            if (option.text.empty()) {
                Note(question_.line,
                     Skipped("у варианта «" + option.letter.written + "» нет текста"));
                return;
            }
        }
        const auto letter = AnswerLetter(answer);
        if (!letter) {
            Note(question_.line, Skipped("в строке ответа нужна одна буква варианта, а там «" +
                                         std::string(answer) + "»"));
            return;
        }
        int32_t right = -1;
        for (size_t i = 0; i < options_.size() && right < 0; ++i) {
            if (options_[i].letter.written == letter->written) {
                right = static_cast<int32_t>(i);
            }
        }
        for (size_t i = 0; i < options_.size() && right < 0 && !letter->lookalike.empty(); ++i) {
            if (options_[i].letter.lookalike == letter->lookalike) {
                right = static_cast<int32_t>(i);
            }
        }
        if (right < 0) {
            Note(question_.line,
                 Skipped("буквы «" + letter->written + "» из строки ответа нет среди вариантов"));
            return;
        }
        for (size_t i = 0; i < 4; ++i) {
            question_.answers[i] = std::move(options_[i].text);
        }
        question_.right = right;
        result_.questions.push_back(std::move(question_));
    }

    void Note(int32_t line, std::string text) { result_.notes.push_back({line, std::move(text)}); }

    ImportResult result_;
    State state_ = State::kIdle;
    Question question_;
    std::vector<Option> options_;
    bool blankSince_ = false;
};

std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return line;
}

}  // namespace

ImportResult ParseAiken(std::string_view bytes) {
    DecodedSource source = DecodeSource(bytes);
    return WithSourceNotes(Reader{}.Read(source.text), std::move(source.notes));
}

std::string WriteAiken(const std::vector<Question>& questions) {
    static constexpr char kLetters[] = "ABCD";
    std::string out;
    for (const Question& q : questions) {
        const std::string text = OneLine(q.text);
        const std::string_view trimmed = TrimBlanks(text);
        if (trimmed.starts_with(kTextMark) || ReadOption(trimmed, 0) || ReadAnswerLine(trimmed)) {
            out += kTextMark;
        }
        out += text;
        out += '\n';
        for (size_t i = 0; i < 4; ++i) {
            out += kLetters[i];
            out += ". ";
            out += OneLine(q.answers[i]);
            out += '\n';
        }
        out += "ANSWER: ";
        out += kLetters[q.right >= 0 && q.right < 4 ? q.right : 0];
        out += "\n\n";
    }
    return out;
}

}  // namespace authoring
