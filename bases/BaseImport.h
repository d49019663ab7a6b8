// Putting imported questions into a base of the game: a new base gets three tier files and its
// line in list.txt, an existing one gets the questions added after its own. Nothing the author
// has is replaced unless asked (an update gives questions of the same text their new answers):
// existing questions keep their numbers and lines, each file is rewritten in one step, the
// list last, so a base appears only once its files are there, and an import that cannot finish
// leaves the folder as it was. The whole read-modify-write holds the folder's lock, so two
// writers never lose each other's lines.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/Formats.h"
#include "authoring/Question.h"
#include "engine/BaseFolderLock.h"
#include "engine/Result.h"

namespace bases {

struct ImportedQuestion {
    authoring::Question question;  // tier 1 to 3
    std::string source;            // the file it came from, for messages
};

struct ImportMessage {
    std::string file;
    int32_t line;
    std::string text;    // in Russian: a question skipped, a text mended
    int32_t column = 0;  // 1-based; 0 when the line says enough
    bool error = false;  // a source the import refuses as a whole
};

// The note as one line in the compilers' form, "FILE:LINE[:COLUMN]: error|warning: TEXT", as
// brivlo-base prints it and the editor shows it.
std::string NoteLine(const ImportMessage& note);

struct ImportOptions {
    // A question whose text the base has, with other answers, gets the new answers (else it is
    // skipped with a note that says they differ).
    bool update = false;
    // Everything is worked out and told, nothing is written (and no lock is taken).
    bool dryRun = false;
    std::chrono::milliseconds wait = m1::kBaseFolderWait;  // for another writer to finish
};

struct ImportOutcome {
    // Written (in a dry run: would be), or why nothing was written.
    m1::Result<> done;
    bool busy = false;  // the failure is another writer holding the folder for the whole wait
    std::vector<ImportMessage> messages;
    bool newBase = false;
    std::string listPath;
    std::array<std::string, 3> tierPaths;
    // What was written (or, in a dry run, would be): questions added after the file's own,
    // questions of the base given new answers, and questions of the source left out.
    std::array<int32_t, 3> added{};
    std::array<int32_t, 3> updated{};
    int32_t skipped = 0;
    std::array<bool, 3> convertedToUtf8{};  // an existing file rewritten in UTF-8
};

// folder is a path of this system ("base"); name the base's display name. An import that would
// add or change no question writes nothing and fails.
ImportOutcome ImportQuestions(const std::string& folder, const std::string& name,
                              const std::vector<ImportedQuestion>& questions,
                              const ImportOptions& options = {});

// The questions of the source files in one format, read for ImportQuestions.
struct ImportSources {
    std::vector<ImportedQuestion> questions;
    std::vector<ImportMessage> notes;  // what the format's reader had to say
    m1::Result<> read;                 // fails for a file that cannot be read; then no questions
    int32_t withoutTier = 0;           // questions that neither their source nor tier places
    int32_t errors = 0;                // notes that refuse a source; then no questions
};

// The file name that stands for the standard input.
inline constexpr const char* kStandardInput = "-";

// A question its source gives no tier gets tier (0 for none).
ImportSources ReadImportSources(const authoring::ImportFormat& format,
                                const std::vector<std::string>& files, int32_t tier,
                                const authoring::ReadOptions& options = {});

}  // namespace bases
