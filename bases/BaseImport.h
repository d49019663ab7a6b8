// Putting imported questions into a base of the game: a new base gets three tier files and its
// line in list.txt, an existing one gets the questions added after its own. Nothing the author
// has is replaced: existing questions keep their numbers and lines, each file is rewritten in
// one step (never left half written), and the list is written last, so a base appears only
// once its files are there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/Formats.h"
#include "authoring/Question.h"

namespace bases {

struct ImportedQuestion {
    authoring::Question question;  // tier 1 to 3
    std::string source;            // the file it came from, for messages
};

struct ImportMessage {
    std::string file;
    int32_t line;
    std::string text;    // in Russian: a question skipped, a text mended
    bool error = false;  // a source the import refuses as a whole
};

struct ImportOutcome {
    bool written = false;
    std::string failure;  // why nothing (or not all) was written, in Russian
    std::vector<ImportMessage> messages;
    bool newBase = false;
    std::string listPath;
    std::array<std::string, 3> tierPaths;
    std::array<int32_t, 3> added{};
    std::array<bool, 3> convertedToUtf8{};  // an existing file rewritten in UTF-8
};

// folder is a path of this system ("base"); name the base's display name.
ImportOutcome ImportQuestions(const std::string& folder, const std::string& name,
                              const std::vector<ImportedQuestion>& questions);

// The questions of the source files in one format, read for ImportQuestions.
struct ImportSources {
    std::vector<ImportedQuestion> questions;
    std::vector<ImportMessage> notes;  // what the format's reader had to say
    std::string failure;      // a file that cannot be read, "FILE: reason"; then no questions
    int32_t withoutTier = 0;  // questions that neither their source nor tier places
    int32_t errors = 0;       // notes that refuse a source; then no questions
};

// A question its source gives no tier gets tier (0 for none).
ImportSources ReadImportSources(const authoring::ImportFormat& format,
                                const std::vector<std::string>& files, int32_t tier,
                                const authoring::ImportOptions& options = {});

}  // namespace bases
