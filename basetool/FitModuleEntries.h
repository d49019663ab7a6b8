// The boundary between brivlo-base and its measuring module, brivlo-screen-fit.so, which holds
// all the Qt the tool uses: three C entries, looked up by name. The module returns its interface
// version first, and the tool refuses any other, so that a module of another build is reported
// instead of called with the wrong layout.
#pragma once

#include "authoring/AuthorCheck.h"

namespace basetool {

// Raised whenever an entry below or the class authoring::TextFit changes.
inline constexpr int kFitModuleVersion = 1;

inline constexpr const char* kFitModuleVersionEntry = "brivlo_fit_module_version";
inline constexpr const char* kFitModuleStartEntry = "brivlo_fit_module_start";
inline constexpr const char* kFitModuleEndEntry = "brivlo_fit_module_end";

}  // namespace basetool

extern "C" {
// The module's kFitModuleVersion.
int brivlo_fit_module_version();
// Starts Qt offscreen (once in a process) and returns the measuring on the game's controls, or
// null when Qt is already started.
authoring::TextFit* brivlo_fit_module_start();
// Ends what start made: the measuring, then Qt.
void brivlo_fit_module_end(authoring::TextFit* fit);
}
