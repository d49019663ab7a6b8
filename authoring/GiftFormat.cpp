/*
 * Reads questions in the GIFT text format and writes them back out. ParseGift decodes the bytes
 * and hands the text to Reader, which gathers lines into one block until an empty line, a category
 * line or the end, and then splits the block into title, text and answers. ReadBlock judges the
 * answers; a question the game cannot take ends as a note at its first line and the import goes
 * on. A category line sets the tier of the questions after it. WriteGift escapes the signs that
 * Reader would act on.
 */
#include "authoring/GiftFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "authoring/HtmlEntities.h"
#include "authoring/SourceLines.h"
#include "authoring/TextDecoding.h"

namespace authoring {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

// The characters a backslash turns into plain text. Unescape and Escaped share this list, so a
// change here alters both what is read and what is written.
bool IsEscapable(char c) {
    return c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\';
}

// The place of the first c at or after from that no backslash escapes, or npos.
size_t FindUnescaped(std::string_view text, char c, size_t from = 0) {
    // Stepping over the character after a backslash handles a doubled backslash too: in "\\}" the
    // brace counts, in "\}" it does not.
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

size_t FindUnescaped(std::string_view text, std::string_view what, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text.substr(i).starts_with(what)) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The length of a format sign the text starts with, 0 when there is none; the second part says
// whether it is [html].
std::pair<size_t, bool> FormatSign(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kSigns = {"[plain]", "[moodle]", "[markdown]",
                                                               "[html]"};
    // Ten bytes are enough for the longest sign, "[markdown]".
    const std::string lower = LowerCase(text.substr(0, 10));
    for (const std::string_view sign : kSigns) {
        if (lower.starts_with(sign)) {
            return {sign.size(), sign == "[html]"};
        }
    }
    return {0, false};
}

// Pairs are read from left to right, so "\\n" gives a backslash and an n, while "\n" gives a
// blank. A backslash at the very end, or before a character that needs no escape, stays as it is.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        if (next == 'n') {
            out += ' ';
            ++i;
        } else if (IsEscapable(next)) {
            out += next;
            ++i;
        } else {
            out += '\\';
        }
    }
    return out;
}

// Tags that start a new line or cell. HtmlToText leaves a blank for them, so a br between two
// words keeps the words apart, while a tag not listed here, such as b, vanishes and does not split
// the word it stands in.
bool IsLineTag(std::string_view tag) {
    const std::string name = LowerCase(tag);
    for (const std::string_view line : {"br", "p", "div", "li", "tr", "td", "th", "h1", "h2", "h3",
                                        "h4", "h5", "h6", "ul", "ol", "hr"}) {
        if (name == line) {
            return true;
        }
    }
    return false;
}

std::string HtmlToText(std::string_view html) {
    std::string text;
    bool closes = true;  // false once no '>' is left, so many '<' stay a single pass
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<' && closes) {
            const size_t end = html.find('>', i);
            closes = end != std::string_view::npos;
            if (closes) {
                size_t from = i + 1;
                if (from < end && html[from] == '/') {
                    ++from;
                }
                size_t to = from;
                // The name ends at the first character that is no ASCII letter or digit, so
                // attributes and the slash of a self-closing br do not spoil the match.
                while (to < end && ((html[to] >= 'a' && html[to] <= 'z') ||
                                    (html[to] >= 'A' && html[to] <= 'Z') ||
                                    (html[to] >= '0' && html[to] <= '9'))) {
                    ++to;
                }
                if (IsLineTag(html.substr(from, to - from))) {
                    text += ' ';
                }
                i = end;
                continue;
            }
        }
        text += c;
    }
    // The references after the tags, so that an escaped "&lt;b&gt;" stays text.
    text = DecodeHtmlEntities(text);
    std::string collapsed;
    collapsed.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters, line breaks and tabs among them, become blanks, and a run of blanks
        // shrinks to one.
        const char blank = byte < 0x20 || byte == 0x7F ? ' ' : c;
        if (blank == ' ' && !collapsed.empty() && collapsed.back() == ' ') {
            continue;
        }
        collapsed += blank;
    }
    return collapsed;
}

// A piece of the source as the text it gives: escapes read, [html] made plain, blanks trimmed.
std::string Clean(std::string_view raw, bool html) {
    std::string text = Unescape(TrimBlanks(raw));
    if (html) {
        text = HtmlToText(text);
    }
    // Trimmed a second time, because tags such as p at the edges leave blanks of their own.
    return std::string(TrimBlanks(text));
}

// A weight "%50%" or "%-33.3%" at the start of an answer; its length, 0 when there is none.
size_t WeightLength(std::string_view answer) {
    if (!answer.starts_with('%')) {
        return 0;
    }
    // "%50%" has its second sign at place 3 and gives 4. "%%" and "%5 x%" give 0, and the answer
    // keeps them as text.
    const size_t end = answer.find('%', 1);
    if (end == std::string_view::npos || end == 1) {
        return 0;
    }
    for (size_t i = 1; i < end; ++i) {
        const char c = answer[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-')) {
            return 0;
        }
    }
    return end + 1;
}

// What a weight says of its answer: 100 makes it the right one and 0 a wrong one, as a bank
// exported with weights marks the answers of a single-choice question ("~%100%", "~%0%"); any
// other weight belongs to a question the game cannot play.
enum class Weight { kRight, kWrong, kOther };

// Expects the weight with both percent signs, as WeightLength measured it. "%100.00%" loses a
// fraction of zeros and is right; "%33.3%" has a fraction that counts and is kOther.
Weight WeightOf(std::string_view weight) {
    std::string_view number = weight.substr(1, weight.size() - 2);
    const size_t point = number.find_first_of(".,");
    if (point != std::string_view::npos) {
        std::string_view fraction = number.substr(point + 1);
        if (fraction.find_first_not_of('0') != std::string_view::npos) {
            return Weight::kOther;
        }
        number = number.substr(0, point);
    }
    if (number == "100") {
        return Weight::kRight;
    }
    if (number == "0" || number == "-0" || number == "00") {
        return Weight::kWrong;
    }
    return Weight::kOther;
}

std::string Skipped(const std::string& why) {
    return "вопрос пропущен: " + why;
}

struct Answer {
    bool right;
    std::string text;
};

// The answers of a block, or the note that says why the question cannot be taken.
struct Block {
    std::vector<Answer> answers;
    std::string note;  // why it is skipped; empty when it is taken
    std::string told;  // what was changed to take it
};

// Of more than four answers the right one and the first three wrong ones, in their order.
void KeepFour(Block& block) {
    std::vector<Answer> kept;
    size_t wrong = 0;
    for (Answer& answer : block.answers) {
        // The right answer never reaches the counter, so wrong counts wrong answers only. With
        // four wrong ones and the right one last, places 0 to 2 and 4 are kept, and the right one
        // moves to place 3. Four remain only if exactly one is right, which ReadBlock checks
        // before the call.
        if (answer.right || wrong++ < 3) {
            kept.push_back(std::move(answer));
        }
    }
    // Built before answers is replaced, since it names the old count.
    block.told =
        "из " + AnswerCount(block.answers.size()) + " взяты верный и первые три неверных (--four)";
    block.answers = std::move(kept);
}

// Takes what stands between the braces. Kinds of question without choices are turned away first;
// then the body is cut at its signs, each answer is read, and the answers are judged together.
// When the result has a note, its answers are not to be used.
Block ReadBlock(std::string_view raw, bool html, bool four) {
    const std::string_view body = TrimBlanks(raw);
    if (body.empty()) {
        return {{}, Skipped("это вопрос-эссе (пустые скобки { }), а нужны 4 варианта ответа"), {}};
    }
    if (body.starts_with('#')) {
        return {{}, Skipped("это вопрос с числовым ответом ({#...})"), {}};
    }
    // Feedback after "#" is cut off before the comparison, so "T#Верно" still counts as a
    // true-or-false question.
    const std::string truth = LowerCase(TrimBlanks(body.substr(0, FindUnescaped(body, '#'))));
    if (truth == "t" || truth == "f" || truth == "true" || truth == "false") {
        return {{}, Skipped("это вопрос «верно или неверно», а нужны 4 варианта ответа"), {}};
    }
    // Places of the unescaped signs. An answer runs from its sign to the next one, or to the end
    // of the body.
    std::vector<size_t> marks;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\') {
            ++i;
        } else if (body[i] == '=' || body[i] == '~') {
            marks.push_back(i);
        }
    }
    if (marks.empty() || !TrimBlanks(body.substr(0, marks.front())).empty()) {
        return {
            {},
            Skipped("в скобках ответов перед первым «=» или «~» стоит текст «" +
                    Clean(body.substr(0, marks.empty() ? body.size() : marks.front()), html) + "»"),
            {}};
    }
    Block block;
    std::vector<std::string> otherWeights;
    bool allMatching = true;
    size_t equals = 0;
    for (size_t k = 0; k < marks.size(); ++k) {
        const size_t end = k + 1 < marks.size() ? marks[k + 1] : body.size();
        std::string_view answer = body.substr(marks[k] + 1, end - marks[k] - 1);
        bool right = body[marks[k]] == '=';
        // Counts the signs as written, before a weight can change right, because the check after
        // the loop asks whether each answer was marked "=".
        equals += right ? 1 : 0;
        const size_t weight = WeightLength(answer);
        if (weight != 0) {
            const std::string_view written = answer.substr(0, weight);
            const Weight meaning = WeightOf(written);
            if (meaning == Weight::kOther) {
                otherWeights.emplace_back(written);
            }
            // A weight overrules the sign: "~%100%Да" is right, and "=%0%Нет" is wrong.
            right = meaning == Weight::kRight;
        }
        answer.remove_prefix(weight);
        // Drops the feedback: "Москва#Верно!" leaves "Москва".
        answer = answer.substr(0, FindUnescaped(answer, '#'));
        allMatching = allMatching && answer.find("->") != std::string_view::npos;
        block.answers.push_back({right, Clean(answer, html)});
    }
    const size_t count = block.answers.size();
    const size_t rights = static_cast<size_t>(std::count_if(
        block.answers.begin(), block.answers.end(), [](const Answer& a) { return a.right; }));
    // Tested before the weights and the count, since signs that are all "=" show another kind of
    // question: "{=4}" is noted as a short answer, not as a question with too few answers.
    if (equals == count) {
        block.note = allMatching ? Skipped("это вопрос на соответствие (->)")
                                 : Skipped("это вопрос с кратким ответом: все ответы в нём верные");
    } else if (!otherWeights.empty()) {
        std::string weights;
        for (const std::string& weight : otherWeights) {
            weights += (weights.empty() ? "" : ", ") + weight;
        }
        block.note = Skipped("у ответов есть веса в процентах (" + weights +
                             "), а верным берётся только %100%, неверным — %0%");
    } else if (count < 4) {
        block.note = Skipped("у него " + AnswerCount(count) + ", а нужно ровно 4");
    } else if (rights != 1) {
        block.note = Skipped(rights == 0 ? "у него нет правильного ответа («=» или «~%100%»)"
                                         : "у него " + std::to_string(rights) +
                                               " правильных ответа «=», а нужен ровно один");
    } else if (count > 4 && !four) {
        block.note = Skipped("у него " + AnswerCount(count) +
                             ", а нужно ровно 4 (с --four берутся верный и первые три неверных)");
    } else {
        if (count > 4) {
            KeepFour(block);
        }
        // Runs after KeepFour, so an empty text among the dropped answers does no harm.
        for (const Answer& a : block.answers) {
            if (a.text.empty()) {
                block.note = Skipped("у одного из ответов нет текста");
                break;
            }
        }
    }
    return block;
}

bool StartsWithPunctuation(std::string_view text) {
    for (const std::string_view sign : {".", ",", ";", ":", "!", "?", ")", "\xC2\xBB"}) {
        if (text.starts_with(sign)) {
            return true;
        }
    }
    return false;
}

// Good for one Read, which moves result_ out at its end. The options are held by reference and
// must outlive the reader.
class Reader {
  public:
    explicit Reader(const ReadOptions& options) : options_(options) {}

    ImportResult Read(std::string_view text) {
        for (const SourceLine& source : SplitLines(text)) {
            const std::string_view line = TrimBlanks(source.text);
            // Skipped without a Flush, so a comment line may stand in the middle of a question.
            if (line.starts_with("//")) {
                continue;
            }
            if (line.empty()) {
                Flush();
            } else if (LowerCase(line.substr(0, 10)) == "$category:") {
                // The question above the category line must be taken first, or it would get the
                // new tier.
                Flush();
                tier_ = TierOf(line.substr(10));
            } else {
                if (block_.empty()) {
                    start_ = source.number;
                } else {
                    block_ += ' ';
                }
                block_ += line;
            }
        }
        Flush();
        return std::move(result_);
    }

  private:
    // Looks only at the last part of the category path: "история/уровень 2" gives 2. "уровень 12"
    // and the "без уровня" that WriteGift writes give 0, no tier.
    static int32_t TierOf(std::string_view path) {
        const size_t slash = path.rfind('/');
        const std::string last =
            LowerCase(TrimBlanks(slash == std::string_view::npos ? path : path.substr(slash + 1)));
        const std::string_view word = "уровень";
        if (!last.starts_with(word)) {
            return 0;
        }
        const std::string_view number = TrimBlanks(std::string_view(last).substr(word.size()));
        if (number.size() == 1 && number[0] >= '1' && number[0] <= '3') {
            return number[0] - '0';
        }
        return 0;
    }

    void Flush() {
        if (!block_.empty()) {
            TakeQuestion(block_);
        }
        // An empty block_ also tells Read that the next line starts a question and sets start_.
        block_.clear();
    }

    // Peels the block from the front: the title, which is dropped, then the format sign, then the
    // text up to the brace. The first thing that does not fit leaves a note and ends the question.
    void TakeQuestion(std::string_view source) {
        std::string_view rest = TrimBlanks(source);
        if (rest.starts_with("::")) {
            // The search starts at 2, past the opening colons, which would otherwise be found as
            // the closing ones.
            const size_t end = FindUnescaped(rest, "::", 2);
            if (end == std::string_view::npos) {
                Note(Skipped("название «::...::» не закрыто"));
                return;
            }
            rest = TrimBlanks(rest.substr(end + 2));
        }
        const auto [signLength, html] = FormatSign(rest);
        rest.remove_prefix(signLength);
        const size_t open = FindUnescaped(rest, '{');
        if (open == std::string_view::npos) {
            Note(Skipped("у него нет ответов в фигурных скобках { }"));
            return;
        }
        const size_t close = FindUnescaped(rest, '}', open + 1);
        if (close == std::string_view::npos) {
            Note(Skipped("скобка ответов «{» не закрыта"));
            return;
        }
        const std::string_view tail = rest.substr(close + 1);
        if (FindUnescaped(tail, '{') != std::string_view::npos) {
            Note(Skipped("в нём больше одного блока ответов { }"));
            return;
        }
        Block block = ReadBlock(rest.substr(open + 1, close - open - 1), html, options_.four);
        if (!block.note.empty()) {
            Note(std::move(block.note));
            return;
        }
        if (!block.told.empty()) {
            Note(std::move(block.told));
        }
        Question q;
        q.tier = tier_;
        q.line = start_;
        q.text = Clean(rest.substr(0, open), html);
        const std::string after = Clean(tail, html);
        if (!after.empty()) {
            // Answers in the middle of a sentence leave an ellipsis as the gap: "Лондон стоит на
            // {...} в Англии" becomes "Лондон стоит на … в Англии". Punctuation after the gap gets
            // no blank before it.
            q.text =
                q.text.empty() ? std::string(kEllipsis) : q.text + " " + std::string(kEllipsis);
            if (!StartsWithPunctuation(after)) {
                q.text += ' ';
            }
            q.text += after;
        }
        if (q.text.empty()) {
            Note(Skipped("у него нет текста"));
            return;
        }
        // A block without a note has exactly four answers and one right one, so the loop may index
        // 0 to 3. Answers keep their order from the source.
        size_t right = 0;
        for (size_t i = 0; i < 4; ++i) {
            q.answers[i] = std::move(block.answers[i].text);
            right = block.answers[i].right ? i : right;
        }
        q.right = static_cast<int32_t>(right);
        result_.questions.push_back(std::move(q));
    }

    void Note(std::string text) { result_.notes.push_back({start_, std::move(text)}); }

    const ReadOptions& options_;
    ImportResult result_;
    std::string block_;
    // Line where the current question starts; both the question and its notes carry it.
    int32_t start_ = 0;
    // Tier from the last category line, 0 for none; it holds until the next such line.
    int32_t tier_ = 0;
};

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A line break kept here could make an empty line, which Reader takes as the end of the
        // question.
        if (c == '\n' || c == '\r') {
            out += ' ';
            continue;
        }
        if (IsEscapable(c)) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

}  // namespace

ImportResult ParseGift(std::string_view bytes) {
    // The temporary options live until this call returns, as long as Reader needs its reference.
    return ParseGift(bytes, ReadOptions{});
}

ImportResult ParseGift(std::string_view bytes, const ReadOptions& options) {
    // Reader works on a view of source.text, so source has to stay alive until Read is done.
    DecodedSource source = DecodeSource(bytes);
    return WithSourceNotes(Reader{options}.Read(source.text), std::move(source.notes));
}

std::string WriteGift(const std::vector<Question>& questions) {
    std::string out;
    // Starts at 0 as Reader does, so questions without a tier at the top need no category line.
    // After tier 2, a question without one needs "без уровня" to reset it.
    int32_t tier = 0;
    for (const Question& q : questions) {
        const int32_t next = q.tier >= 1 && q.tier <= 3 ? q.tier : 0;
        if (next != tier) {
            out += next == 0 ? std::string("$CATEGORY: без уровня")
                             : "$CATEGORY: уровень " + std::to_string(next);
            out += "\n\n";
            tier = next;
        }
        // A text that would read as a comment or carry a format sign of its own gets [plain].
        if (q.text.starts_with("//") || FormatSign(q.text).first != 0) {
            out += "[plain]";
        }
        // Escaped colons also keep a text that begins with "::" or "$CATEGORY:" from being read as
        // a title or a category line.
        out += Escaped(q.text);
        out += " {\n";
        for (int32_t i = 0; i < 4; ++i) {
            const std::string& answer = q.answers[static_cast<size_t>(i)];
            out += i == q.right ? '=' : '~';
            // WeightLength wants the percent sign first, so a blank before it hides "%50%" from
            // it; Clean trims the blank when the file is read.
            if (answer.starts_with('%')) {
                out += ' ';  // not a weight
            }
            out += Escaped(answer);
            out += '\n';
        }
        // The empty line is what ends the question for Reader.
        out += "}\n\n";
    }
    return out;
}

}  // namespace authoring
