// Every reader takes its source as valid text: stray bytes and control characters replaced with a
// note at their line, UTF-16 read by its byte order mark.
#include <gtest/gtest.h>

#include "authoring/AikenFormat.h"
#include "authoring/CsvFormat.h"
#include "authoring/GiftFormat.h"
#include "authoring/OpenTdbFormat.h"
#include "authoring/TextDecoding.h"
#include "engine/TextEncoding.h"
#include "tests/authoring/FormatTestSupport.h"

namespace {

using authoring::DecodeSource;
using authoring::ImportResult;

// One source and what must come of it. Notes are compared by index, so they are listed in the
// order DecodeSource gives them, and an empty list demands that it reports nothing.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::string text;
    std::vector<std::tuple<int32_t, int32_t, std::string>> notes;  // line, column, a fragment
};

TEST(DecodeSourceTest, GivesValidTextAndNotesEachLineWhereSomethingWasReplaced) {
    // U+FFFD, the replacement character, as its three UTF-8 bytes. It counts as one column in the
    // notes.
    const std::string fffd = "\xEF\xBF\xBD";
    const DecodeCase cases[] = {
        {"valid UTF-8 as it is, its BOM dropped",
         "\xEF\xBB\xBF"
         "Да\nНет",
         "Да\nНет",
         {}},
        {"Windows-1251 as before", "\xC4\xE0\r\n\xCD\xE5\xF2", "Да\r\nНет", {}},
        {"a stray byte in UTF-8, on the line it stands",
         "Озеро\r\nБай\xFF"
         "кал\rВолга",
         "Озеро\r\nБай" + fffd + "кал\rВолга",
         {{2, 4, "байт не в UTF-8 заменён"}}},
        {"a cut sequence and a stray byte on one line",
         "Ёж\n\xD0 и \xE9\n",
         "Ёж\n" + fffd + " и " + fffd + "\n",
         {{2, 1, "байты не в UTF-8 (2) заменены"}}},
        {"a lone byte above 0x7F is Windows-1251, as the game reads it", "caf\xE9", "cafй", {}},
        {"0x98, which Windows-1251 lacks", "\xC4\xE0\x98", "Да" + fffd, {{1, 3, "0x98"}}},
        {"NUL and other control characters as blanks; tabs and line ends stay",
         std::string("a\0b\n\tc\x1A\f\n\x7F\0\0", 12),
         "a b\n\tc  \n   ",
         {{1, 2, "знак NUL заменён пробелом"},
          {2, 3, "управляющие знаки (2) заменены"},
          {3, 1, "управляющий знак U+007F"},
          {3, 2, "знаки NUL (2) заменены"}}},
        {"UTF-16LE with its BOM, a pair of surrogates too",
         std::string("\xFF\xFE\x14\x04\x30\x04\r\0\n\0\x3D\xD8\x00\xDE", 14),
         "Да\r\n😀",
         {}},
        {"UTF-16BE with its BOM", std::string("\xFE\xFF\x04\x14\x04\x30\0\n\0a", 10), "Да\na", {}},
        {"a lone surrogate and a last odd byte of UTF-16",
         std::string("\xFF\xFE"
                     "a\0\n\0\x00\xD8"
                     "b\0\0\0c",
                     13),
         "a\n" + fffd + "b " + fffd,
         {{2, 1, "знаки не в UTF-16 (2) заменены"}, {2, 3, "знак NUL"}}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const authoring::DecodedSource decoded = DecodeSource(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_TRUE(m1::IsValidUtf8(decoded.text));
        // Fatal, because the loop below indexes decoded.notes by the expected count.
        ASSERT_EQ(decoded.notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i) {
            const auto& [line, column, fragment] = c.notes[i];
            EXPECT_EQ(decoded.notes[i].line, line);
            EXPECT_EQ(decoded.notes[i].column, column);
            // A fragment is enough, so the rest of the message can be reworded without touching
            // the cases.
            EXPECT_NE(decoded.notes[i].text.find(fragment), std::string::npos)
                << decoded.notes[i].text;
        }
    }
}

// One source per format, saved four ways: with a stray byte or a NUL in «Байкал» on the line of
// the second question, and as UTF-16 of both byte orders.
struct FormatCase {
    // File name with its extension. The test puts the encoding's suffix before the dot, so the
    // name must have one.
    const char* fixture;
    ImportResult (*parse)(std::string_view);
    int32_t markedLine;  // the line of the second question's text
};

// One way of saving the source, with the trace it leaves in the second question and in the notes.
struct EncodingCase {
    const char* suffix;
    // It stands between «Бай» and «кал»: U+FFFD for the stray byte, a blank for the NUL, nothing
    // for UTF-16, where the name comes through whole.
    std::string inName;  // what «Байкал» reads as
    const char* note;    // a fragment of the one note, at the marked line; "" for none
};

// GoogleTest finds this overload by argument-dependent lookup and prints the fixture's name for a
// failing case, where it would otherwise dump the bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.fixture;
}

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.suffix;
}

class SourceEncodingTest : public testing::TestWithParam<std::tuple<FormatCase, EncodingCase>> {};

TEST_P(SourceEncodingTest, EveryReaderGetsValidTextAndSaysWhereItWasMended) {
    const auto& [format, encoding] = GetParam();
    const std::string name = format.fixture;
    // With aiken.txt and nul the path becomes decoding/aiken_nul.txt. A name without a dot would
    // make substr(dot) throw.
    const size_t dot = name.find('.');
    const std::string file =
        "decoding/" + name.substr(0, dot) + "_" + encoding.suffix + name.substr(dot);
    const ImportResult result = format.parse(authoring_test::ReadFixture(file));

    ASSERT_EQ(result.questions.size(), 2u) << authoring_test::NoteTexts(result);
    // The damage is on the second question's line, so the first must read the same in every
    // variant.
    EXPECT_EQ(result.questions[0].text, "Какая река самая длинная в России?");
    EXPECT_EQ(result.questions[0].answers,
              (std::array<std::string, 4>{"Лена", "Обь", "Енисей", "Волга"}));
    EXPECT_EQ(result.questions[1].text, "Где озеро Бай" + encoding.inName + "кал?");
    EXPECT_EQ(result.questions[1].answers,
              (std::array<std::string, 4>{"В Сибири", "На Урале", "В Карелии", "На Кавказе"}));
    EXPECT_EQ(result.questions[1].line, format.markedLine);
    // An empty fragment asks for no notes at all: UTF-16 recognised by its mark is nothing to
    // report.
    if (*encoding.note == '\0') {
        EXPECT_TRUE(result.notes.empty()) << authoring_test::NoteTexts(result);
    } else {
        // Exactly one note, so a reader that passed on the decoder's note twice would fail here.
        ASSERT_EQ(result.notes.size(), 1u) << authoring_test::NoteTexts(result);
        EXPECT_EQ(result.notes[0].line, format.markedLine);
        EXPECT_NE(result.notes[0].text.find(encoding.note), std::string::npos)
            << result.notes[0].text;
    }
}

// Four formats times four encodings make sixteen tests, each with a fixture file of its own. A new
// row in either list needs its files too.
INSTANTIATE_TEST_SUITE_P(
    FormatsAndEncodings, SourceEncodingTest,
    testing::Combine(testing::Values(FormatCase{"aiken.txt", authoring::ParseAiken, 8},
                                     FormatCase{"gift.gift", authoring::ParseGift, 9},
                                     FormatCase{"csv.csv", authoring::ParseCsv, 3},
                                     FormatCase{"opentdb.json", authoring::ParseOpenTdb, 3}),
                     testing::Values(EncodingCase{"invalid_byte", "\xEF\xBF\xBD", "не в UTF-8"},
                                     EncodingCase{"nul", " ", "NUL"},
                                     EncodingCase{"utf16le", "", ""},
                                     EncodingCase{"utf16be", "", ""})),
    [](const testing::TestParamInfo<std::tuple<FormatCase, EncodingCase>>& param) {
        // GoogleTest wants unique names of letters, digits and underscores, so the extension goes
        // with its dot: gift.gift with utf16le becomes gift_utf16le.
        const std::string fixture = std::get<0>(param.param).fixture;
        return fixture.substr(0, fixture.find('.')) + "_" + std::get<1>(param.param).suffix;
    });

}  // namespace
