// One pass over a tier file as its author wrote it: the count line, then the blocks in the
// order of the file (a question line, four answers, a spare line), and the facts about its
// bytes (encodings, line ends). The author's check and the base writer start from this. Which
// line is a question, an answer or a spare line is the engine's TierBlocks, the same reading
// by which the check before play finds a question that plays other than written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace authoring {

struct ScannedAnswer {
    int32_t line = 0;
    std::string text;  // UTF-8, without the ">" that marks it
    bool marked = false;
    bool questionShape = false;  // the line could be taken for a question line
    int32_t shapeNumber = 0;     // the number it carries then
};

struct ScannedQuestion {
    int32_t number = 0;
    int32_t line = 0;
    std::string text;                    // UTF-8, the text after the full stop
    std::vector<ScannedAnswer> answers;  // four, unless the file ends before them
    int32_t spareLine = 0;               // the line after the fourth answer; 0 when there is none
    bool spareIsBlank = true;
    std::string spareText;  // when it is not blank
};

struct TierScan {
    bool opened = false;
    bool empty = false;  // opened, but not even a count line
    std::string countLine;
    int32_t count = 0;  // as the game reads the count line
    std::vector<ScannedQuestion> questions;
    std::vector<int32_t> strayLines;  // text lines outside any block
    // For each number from 1 to count, the first line of question shape that carries it:
    // the line the game takes for that question, whatever role the author gave it.
    std::vector<int32_t> firstShapeLine;
    int32_t lines = 0;
    bool byteOrderMark = false;
    size_t loneCarriageReturns = 0;
    int32_t utf8Lines = 0;    // lines with bytes above 0x7F that are valid UTF-8
    int32_t cp1251Lines = 0;  // lines with bytes above 0x7F that are not
    int32_t firstUtf8Line = 0;
    int32_t firstCp1251Line = 0;
};

// nativePath is a path of this system ("base/x.txt").
TierScan ScanTierFile(const std::string& nativePath);
// The same scan of a file's bytes held in memory.
TierScan ScanTierBytes(std::string bytes);

}  // namespace authoring
