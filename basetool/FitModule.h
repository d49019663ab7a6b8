// The measuring of texts on the game screen, loaded for check and import from the module
// brivlo-screen-fit.so (see FitModuleEntries.h), so that the tool links no Qt. The module is
// looked for only by absolute paths made from the tool's own place: nothing in the current
// folder or the environment can choose which code runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/AuthorCheck.h"
#include "engine/Result.h"

namespace basetool {

// Where the module may lie, in the order it is looked for: beside the tool (the staged game
// folder of a build, where both lie together), then in the game's programs' folder of an
// install (bin/ to libexec/brivlo/). Empty when the tool's own place cannot be read.
std::vector<std::filesystem::path> FitModulePlaces();

// The module's measuring, once started; ended with the object.
class FitModule {
  public:
    FitModule() = default;
    ~FitModule();
    FitModule(const FitModule&) = delete;
    FitModule& operator=(const FitModule&) = delete;

    // Loads the first place that holds a file and starts its measuring, once; a failure, naming
    // the path, when the module is missing or refused. Another place is not tried after a file
    // that fails: that one is the module the tool would run, and it must be reported.
    m1::Result<authoring::TextFit*> Start(const std::vector<std::filesystem::path>& places);

  private:
    m1::Result<authoring::TextFit*> Load(const std::filesystem::path& path);

    authoring::TextFit* fit_ = nullptr;
    void (*end_)(authoring::TextFit*) = nullptr;
};

}  // namespace basetool
