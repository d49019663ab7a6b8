// A measuring module of another interface version, as one of another build would be: it has
// the entries, and brivlo-base must refuse it before calling more than the version.
#include <cstdlib>

#include "basetool/FitModuleEntries.h"

extern "C" {

__attribute__((visibility("default"))) int brivlo_fit_module_version() {
    return basetool::kFitModuleVersion + 1;
}

// Called only by a tool that does not check the version: such a tool dies here.
__attribute__((visibility("default"))) authoring::TextFit* brivlo_fit_module_start() {
    std::abort();
}

__attribute__((visibility("default"))) void brivlo_fit_module_end(authoring::TextFit*) {
    std::abort();
}

}  // extern "C"
