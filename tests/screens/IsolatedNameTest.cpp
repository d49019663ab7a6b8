// Names isolated from the text around them: what the isolating adds and leaves out, and how
// Qt's own layout then orders a line that holds such a name.
#include <gtest/gtest.h>

#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <vector>

#include "screens/IsolatedName.h"

namespace {

// The marks by their usual abbreviations, so that the table reads as Unicode writes it.
const QString LRE = QChar(0x202A), RLE = QChar(0x202B), PDF = QChar(0x202C);
const QString LRO = QChar(0x202D), RLO = QChar(0x202E);
const QString LRI = QChar(0x2066), RLI = QChar(0x2067), FSI = QChar(0x2068), PDI = QChar(0x2069);
const QString LRM = QChar(0x200E), RLM = QChar(0x200F), ALM = QChar(0x061C);

struct NameCase {
    const char* what;
    QString name;
    QString isolated;
};

std::vector<NameCase> Names() {
    const QString emoji = QString::fromUtf8("Эмма \xF0\x9F\x98\x80\xF0\x9F\x8E\x89");
    return {
        {"plain", "Аня", FSI + "Аня" + PDI},
        {"empty", "", FSI + PDI},
        {"a bar", "Гл|еб", FSI + "Гл|еб" + PDI},
        {"emoji", emoji, FSI + emoji + PDI},
        {"Hebrew", "שרה", FSI + "שרה" + PDI},
        {"Arabic with a number", "محمد 12", FSI + "محمد 12" + PDI},
        {"mixed", "Anna שרה 7", FSI + "Anna שרה 7" + PDI},
        {"override first", RLO + "Злоумышленник", FSI + RLO + "Злоумышленник" + PDF + PDI},
        {"unterminated RLE", RLE + "Аня", FSI + RLE + "Аня" + PDF + PDI},
        {"terminated RLE", RLE + "Аня" + PDF + "!", FSI + RLE + "Аня" + PDF + "!" + PDI},
        {"every opener left open", LRE + "a" + RLO + "b" + LRI + "c" + RLI + "d" + FSI + "e",
         FSI + LRE + "a" + RLO + "b" + LRI + "c" + RLI + "d" + FSI + "e" + PDI + PDI + PDI + PDF +
             PDF + PDI},
        {"a pop of nothing", "Аня" + PDF + LRO, FSI + "Аня" + LRO + PDF + PDI},
        {"an isolate's pop that would close ours", PDI + RLO + "Зло",
         FSI + RLO + "Зло" + PDF + PDI},
        {"an isolate's pop with only embeddings open", RLE + "a" + PDI + "b",
         FSI + RLE + "ab" + PDF + PDI},
        {"an isolate's pop closes what it holds", LRI + RLO + "a" + PDI + "b" + PDF,
         FSI + LRI + RLO + "a" + PDI + "b" + PDI},
        {"an embedding's pop inside an isolate", RLI + PDF + "a", FSI + RLI + "a" + PDI + PDI},
        {"marks", RLM + "a" + LRM + "b" + ALM, FSI + RLM + "a" + LRM + "b" + ALM + PDI},
        {"paragraph separators",
         "a" + QString(QChar(0x2029)) + "b" + QChar(0x85) + "c" + QChar(0x1C) + "d" + QChar(u'\n') +
             "e",
         FSI + "a b c d e" + PDI},
        {"deep nesting", QString(200, QChar(0x202B)) + "Зло" + QString(200, QChar(0x2067)),
         FSI + QString(200, QChar(0x202B)) + "Зло" + QString(200, QChar(0x2067)) +
             QString(200, QChar(0x2069)) + QString(200, QChar(0x202C)) + PDI},
    };
}

TEST(IsolatedNameTest, NamesAreIsolatedAndTheirMarksClosed) {
    for (const NameCase& c : Names()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screens::IsolatedName(c.name), c.isolated);
    }
}

// Where the cursor stands before each character of text, laid out left to right in one line.
std::vector<qreal> CursorPlaces(const QString& text) {
    QTextLayout layout(text, QFont(QStringLiteral("DejaVu Sans"), 9));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    std::vector<qreal> places;
    for (int i = 0; i <= text.size(); ++i) {
        places.push_back(line.cursorToX(i));
    }
    return places;
}

// Whatever the name holds, the fixed text before and after it reads left to right in Qt's
// layout, and the text after the name stands right of all of the name: in the question area's
// first line and in a scoreboard line, where a number follows the name.
TEST(IsolatedNameTest, TextAroundTheNameKeepsItsOrder) {
    const struct {
        QString head;
        QString tail;
    } lines[] = {{QStringLiteral("Вопрос для "), QStringLiteral(" Вопрос #1")},
                 {QStringLiteral("*3."), QStringLiteral(" 12")}};
    for (const auto& line : lines) {
        for (const NameCase& c : Names()) {
            SCOPED_TRACE(line.head.toStdString() + c.what);
            const QString name = screens::IsolatedName(c.name);
            const std::vector<qreal> x = CursorPlaces(line.head + name + line.tail);
            const int nameStart = static_cast<int>(line.head.size());
            const int tailStart = static_cast<int>(nameStart + name.size());
            for (int i = 1; i < nameStart; ++i) {
                EXPECT_LT(x[i - 1], x[i]) << "head, at " << i;
            }
            for (int i = tailStart + 1; i < tailStart + line.tail.size(); ++i) {
                EXPECT_LT(x[i - 1], x[i]) << "tail, at " << i - tailStart;
            }
            for (int i = nameStart; i < tailStart; ++i) {
                EXPECT_LE(x[i], x[tailStart + 1]) << "name character " << i - nameStart;
                EXPECT_GE(x[i], x[nameStart - 1]) << "name character " << i - nameStart;
            }
        }
    }
}

}  // namespace
