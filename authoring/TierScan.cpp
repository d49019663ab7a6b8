/*
 * Walks a tier file once and records what stands on its lines, without mending anything.
 * ScanTierFile and ScanTierBytes differ in where the reader gets its bytes; both go through
 * ScanLines, which numbers the lines from 1 and hands them to a Scanner. The Scanner asks
 * TierBlocks for the role of a line and files it under the count, the latest question or the stray
 * lines. Facts about the whole file are filled in after the last line.
 */
#include "authoring/TierScan.h"

#include <string_view>

#include "engine/LineReader.h"
#include "engine/TextEncoding.h"
#include "engine/TierBlocks.h"

namespace authoring {
namespace {

class Scanner {
  public:
    explicit Scanner(TierScan& scan) : scan_(scan) {}

    // Must be called for the lines in file order, as blocks_ carries its state from one line to
    // the next.
    void Line(int32_t number, std::string_view line) {
        NoteEncoding(number, line);
        const m1::LaidOutLine laid = blocks_.Next(line);
        if (laid.role == m1::LineRole::Count) {
            scan_.countLine = m1::DecodeGameLine(line);
            scan_.count = blocks_.Count();
            return;
        }
        const int32_t shapeNumber = laid.shapeNumber;
        switch (laid.role) {
            case m1::LineRole::Question: {
                ScannedQuestion question;
                question.number = shapeNumber;
                question.line = number;
                question.text = m1::DecodeGameLine(laid.rest);
                scan_.questions.push_back(std::move(question));
                break;
            }
            case m1::LineRole::Answer: {
                const m1::AnswerLine read = m1::ReadAnswerLine(line);
                ScannedAnswer answer;
                answer.line = number;
                answer.marked = read.marked;
                answer.text = m1::DecodeGameLine(read.text);
                answer.questionShape = laid.questionShape;
                answer.shapeNumber = shapeNumber;
                // Relies on TierBlocks giving the Answer and Spare roles only after a Question;
                // otherwise back() would be called on an empty list.
                scan_.questions.back().answers.push_back(std::move(answer));
                break;
            }
            case m1::LineRole::Spare: {
                ScannedQuestion& open = scan_.questions.back();
                open.spareLine = number;
                open.spareIsBlank = m1::IsBlankLine(line);
                if (!open.spareIsBlank) {
                    open.spareText = m1::DecodeGameLine(line);
                }
                break;
            }
            default:
                if (!m1::IsBlankLine(line)) {
                    scan_.strayLines.push_back(number);
                }
                break;
        }
    }

    // For each number, the line the game plays for it.
    std::vector<int32_t> PlayedLines() const { return blocks_.PlayedLines(); }

  private:
    void NoteEncoding(int32_t number, std::string_view line) {
        if (!m1::HasByteAbove7F(line)) {
            return;
        }
        // What fails the UTF-8 test counts as Windows-1251. Pure ASCII lines read the same in both
        // and have already returned above.
        if (m1::IsValidUtf8(line)) {
            ++scan_.utf8Lines;
            if (scan_.firstUtf8Line == 0) {
                scan_.firstUtf8Line = number;
            }
        } else {
            ++scan_.cp1251Lines;
            if (scan_.firstCp1251Line == 0) {
                scan_.firstCp1251Line = number;
            }
        }
    }

    TierScan& scan_;
    m1::TierBlocks blocks_;  // the blocks as the check before play reads them
};

TierScan ScanLines(m1::LineReader& reader) {
    TierScan scan;
    if (!reader.IsOpen()) {
        // opened stays false and the rest keeps its defaults, which tells a file that didn't open
        // from an empty one.
        return scan;
    }
    scan.opened = true;
    Scanner scanner(scan);
    std::string_view line;
    while (reader.NextLine(line)) {
        ++scan.lines;
        scanner.Line(scan.lines, line);
    }
    // Taken after the loop, because the first line for a number may come anywhere in the file.
    scan.firstShapeLine = scanner.PlayedLines();
    scan.empty = scan.lines == 0;
    scan.byteOrderMark = reader.HadByteOrderMark();
    scan.loneCarriageReturns = reader.LoneCarriageReturns();
    return scan;
}

}  // namespace

TierScan ScanTierFile(const std::string& nativePath) {
    m1::LineReader reader(nativePath);
    return ScanLines(reader);
}

TierScan ScanTierBytes(std::string bytes) {
    m1::LineReader reader(m1::LineReader::InMemory{}, std::move(bytes));
    return ScanLines(reader);
}

}  // namespace authoring
