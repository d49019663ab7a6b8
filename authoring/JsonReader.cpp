/*
 * Walks the text with one cursor, pos_, shared by all the reading steps. ReadAll asks ReadValue
 * for one whole value at a time; ReadValue keeps the unfinished containers on a stack of its own,
 * takes names from ReadKey and leaves from ReadScalar. A step that fails records the place through
 * Fail and returns false, which travels straight up to ReadAll and ends the reading. Lines are
 * counted in SkipBlanks alone, because no other step succeeds in passing a line end.
 */
#include "authoring/JsonReader.h"

#include <tuple>
#include <utility>

#include "authoring/TextDecoding.h"

namespace authoring::json {

// A Value of another kind gives nullptr too, so callers may ask without checking kind first. The
// pointer leads into items and is good only while that vector stays unchanged.
const Value* Value::Find(std::string_view key) const {
    if (kind != Kind::Object) {
        return nullptr;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return &items[i];
        }
    }
    return nullptr;
}

namespace {

struct Failure {
    int32_t line;
    int32_t column;
    std::string text;
};

// Good for one text: pos_ and the counters run on across the top-level values and are not reset.
// It holds only a view, so the text must outlive it.
class Reader {
  public:
    Reader(std::string_view text, int32_t deepest, int64_t mostValues)
        : text_(text), deepest_(deepest), mostValues_(mostValues) {}

    Document ReadAll() {
        Document document;
        SkipBlanks();
        while (pos_ < text_.size()) {
            Value value;
            // A value broken off midway is dropped whole: from "[1] [2, x" only [1] is kept, and
            // the error is at column 9, where x stands.
            if (!ReadValue(value)) {
                document.complete = false;
                document.errorLine = failure_.line;
                document.errorColumn = failure_.column;
                document.error = std::move(failure_.text);
                return document;
            }
            document.values.push_back(std::move(value));
            SkipBlanks();
        }
        if (document.values.empty()) {
            document.complete = false;
            document.errorLine = line_;
            document.errorColumn = Column();
            document.error = "в файле нет ни одного значения JSON";
        }
        return document;
    }

  private:
    struct Open {
        Value value;
        std::string key;  // the name the next member of an Object gets
    };

    // To be called while pos_ still stands at the offending place, because line and column are
    // taken now. Returns false so that a step can end with it.
    bool Fail(std::string text) {
        failure_ = {line_, Column(), std::move(text)};
        return false;
    }

    // The column of pos_, counted on from the last one asked for: reading only goes forward, so
    // a file of one long line is counted through once.
    int32_t Column() {
        if (counted_ < lineStart_) {
            counted_ = lineStart_;
            column_ = 1;
        }
        for (; counted_ < pos_ && counted_ < text_.size(); ++counted_) {
            // UTF-8 continuation bytes (10xxxxxx) add nothing, so a two-byte Cyrillic letter moves
            // the column by one.
            column_ += (static_cast<unsigned char>(text_[counted_]) & 0xC0) == 0x80 ? 0 : 1;
        }
        return column_;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                lineStart_ = pos_ + 1;
            } else if (c == '\r') {
                // CR LF is one line end, a lone CR is one too.
                if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n') {
                    ++line_;
                    lineStart_ = pos_ + 1;
                }
            } else if (c != ' ' && c != '\t') {
                return;
            }
            ++pos_;
        }
    }

    // One whole value, nested ones included, read with a stack of the open Arrays and Objects.
    bool ReadValue(Value& result) {
        std::vector<Open> open;
        // Each turn reads the start of one value. An opened container is pushed and the next turn
        // reads its first element; a finished value goes to the inner loop, which stores it. With
        // [1,[2]] the 1 is stored, then the 2 in the inner array, which closes and is stored in
        // the outer one, which closes and becomes result.
        while (true) {
            SkipBlanks();
            if (AtEnd()) {
                return Fail("файл обрывается: нет значения");
            }
            // Containers count as values, names do not, and the count covers the whole text:
            // [1,[2]] makes four.
            if (++values_ > mostValues_) {
                return Fail("в файле больше " + std::to_string(mostValues_) + " значений");
            }
            Value value;
            // Taken before the value is read, so a container keeps the place of its opening
            // bracket.
            value.line = line_;
            value.column = Column();
            const char c = text_[pos_];
            if (c == '{' || c == '[') {
                // With a limit of 64 the 64th level still opens and the 65th is refused, even when
                // it is empty.
                if (static_cast<int32_t>(open.size()) >= deepest_) {
                    return Fail("вложенность глубже " + std::to_string(deepest_) + " уровней");
                }
                ++pos_;
                value.kind = c == '{' ? Kind::Object : Kind::Array;
                SkipBlanks();
                const char close = c == '{' ? '}' : ']';
                // Only here may a closing sign come in place of an element; after a comma another
                // one is required, so [1,] fails.
                if (!AtEnd() && text_[pos_] == close) {
                    ++pos_;
                } else {
                    // An Object's first name has to be read before its value; it waits in the
                    // stack entry until that value is complete.
                    open.push_back({std::move(value), {}});
                    if (open.back().value.Is(Kind::Object) && !ReadKey(open.back().key)) {
                        return false;
                    }
                    continue;
                }
            } else if (!ReadScalar(value)) {
                return false;
            }
            // A value is complete: it goes into the innermost open one, which may be complete
            // in turn.
            while (true) {
                if (open.empty()) {
                    result = std::move(value);
                    return true;
                }
                Open& top = open.back();
                if (top.value.Is(Kind::Object)) {
                    // Name and value are stored in the same step, which keeps keys and items
                    // equally long, as Find needs.
                    top.value.keys.push_back(std::move(top.key));
                }
                top.value.items.push_back(std::move(value));
                SkipBlanks();
                if (AtEnd()) {
                    return Fail(top.value.Is(Kind::Object) ? "файл обрывается: объект не закрыт"
                                                           : "файл обрывается: массив не закрыт");
                }
                const char next = text_[pos_];
                const char close = top.value.Is(Kind::Object) ? '}' : ']';
                if (next == ',') {
                    ++pos_;
                    if (top.value.Is(Kind::Object) && !ReadKey(top.key)) {
                        return false;
                    }
                    break;
                }
                if (next != close) {
                    return Fail(top.value.Is(Kind::Object) ? "в объекте нужна запятая или «}»"
                                                           : "в массиве нужна запятая или «]»");
                }
                ++pos_;
                // The closed container becomes the finished value, and the inner loop runs again
                // to place it one level up. It is moved out before pop_back, which destroys what
                // top refers to.
                value = std::move(top.value);
                open.pop_back();
            }
        }
    }

    // A member's name and the ":" after it.
    bool ReadKey(std::string& key) {
        SkipBlanks();
        if (AtEnd() || text_[pos_] != '"') {
            return Fail(AtEnd() ? "файл обрывается: объект не закрыт"
                                : "в объекте нужно имя в кавычках");
        }
        if (!ReadString(key)) {
            return false;
        }
        SkipBlanks();
        if (AtEnd() || text_[pos_] != ':') {
            return Fail("после имени в объекте нужно «:»");
        }
        ++pos_;
        return true;
    }

    bool ReadScalar(Value& value) {
        const char c = text_[pos_];
        if (c == '"') {
            value.kind = Kind::String;
            return ReadString(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = Kind::Number;
            return ReadNumber(value.text);
        }
        for (const auto& [word, kind, truth] :
             {std::tuple{std::string_view("true"), Kind::Boolean, true},
              std::tuple{std::string_view("false"), Kind::Boolean, false},
              std::tuple{std::string_view("null"), Kind::Null, false}}) {
            // Only the word itself is consumed; what follows is left to the caller, so [nullx]
            // fails for want of a comma.
            if (text_.substr(pos_).starts_with(word)) {
                pos_ += word.size();
                value.kind = kind;
                value.truth = truth;
                return true;
            }
        }
        return Fail("здесь нет значения JSON");
    }

    // Needs at least one digit. It records no failure, so the caller has to call Fail.
    bool ReadDigits() {
        const size_t start = pos_;
        while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
        return pos_ > start;
    }

    // Checks the form and copies the characters without converting them, so nothing can overflow:
    // 1e999 is accepted.
    bool ReadNumber(std::string& out) {
        const size_t start = pos_;
        if (text_[pos_] == '-') {
            ++pos_;
        }
        // A leading zero ends the whole part: in [012] the number is 0, and the 1 after it fails
        // as a missing comma.
        if (!AtEnd() && text_[pos_] == '0') {
            ++pos_;
        } else if (!ReadDigits()) {
            return Fail("неверное число");
        }
        if (!AtEnd() && text_[pos_] == '.') {
            ++pos_;
            if (!ReadDigits()) {
                return Fail("неверное число");
            }
        }
        if (!AtEnd() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (!AtEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            if (!ReadDigits()) {
                return Fail("неверное число");
            }
        }
        out = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    // Moves pos_ only when all four digits are valid and records no failure, leaving the caller to
    // decide whether this is an error.
    bool ReadHex4(uint32_t& value) {
        if (text_.size() - pos_ < 4) {
            return false;
        }
        value = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = text_[pos_ + i];
            uint32_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
            value = value * 16 + digit;
        }
        pos_ += 4;
        return true;
    }

    // A string from its opening quote; pos_ ends after the closing one.
    bool ReadString(std::string& out) {
        // pos_ has to be on the opening quote. The characters are appended to out, which is not
        // cleared first.
        ++pos_;
        while (true) {
            // Finds the next quote, backslash or line end, so that the run before it is checked
            // and copied in one piece.
            const size_t plain = text_.find_first_of(std::string_view("\"\\\n\r", 4), pos_);
            const size_t stop = plain == std::string_view::npos ? text_.size() : plain;
            for (size_t i = pos_; i < stop; ++i) {
                // Control characters other than the tab are not allowed raw in a string.
                if (static_cast<unsigned char>(text_[i]) < 0x20 && text_[i] != '\t') {
                    pos_ = i;
                    return Fail("в строке управляющий символ");
                }
            }
            out.append(text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (AtEnd() || text_[pos_] == '\n' || text_[pos_] == '\r') {
                return Fail("строка не закрыта кавычкой");
            }
            if (text_[pos_] == '"') {
                ++pos_;
                return true;
            }
            ++pos_;  // the backslash
            if (AtEnd()) {
                return Fail("строка не закрыта кавычкой");
            }
            const char escaped = text_[pos_++];
            switch (escaped) {
                case '"':
                case '\\':
                case '/':
                    out += escaped;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!ReadHex4(cp)) {
                        return Fail("после \\u нужны четыре шестнадцатеричные цифры");
                    }
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        // A high surrogate makes a character only with a low one after it.
                        const size_t mark = pos_;
                        uint32_t low = 0;
                        if (text_.substr(pos_).starts_with("\\u") && (pos_ += 2, ReadHex4(low)) &&
                            low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            pos_ = mark;
                            cp = 0xFFFD;
                        }
                    }
                    AppendUtf8(out, cp);  // a lone low surrogate becomes U+FFFD here
                    break;
                }
                default:
                    return Fail("неверная экранированная последовательность в строке");
            }
        }
    }

    std::string_view text_;
    int32_t deepest_;
    int64_t mostValues_;
    size_t pos_ = 0;
    int32_t line_ = 1;
    size_t lineStart_ = 0;  // where line_ starts in text_
    size_t counted_ = 0;    // the columns are counted up to here
    int32_t column_ = 1;    // the column at counted_
    int64_t values_ = 0;
    Failure failure_{0, 0, {}};
};

}  // namespace

Document Read(std::string_view text, int32_t deepestNesting, int64_t mostValues) {
    return Reader(text, deepestNesting, mostValues).ReadAll();
}

}  // namespace authoring::json
