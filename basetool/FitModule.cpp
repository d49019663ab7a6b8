/*
 * Finds the measuring module, loads it and hands out the measuring object it makes.
 * FitModulePlaces lists the candidates, Start picks one, and Load takes it through the version
 * entry, the start and end entries and finally the start call, with any failure returned as a
 * problem to show the user. FitModule keeps the object together with the function that ends it, so
 * the pointer it hands out must not be used after the FitModule is gone.
 */
#include "basetool/FitModule.h"

#include <dlfcn.h>

#include <system_error>

#include "basetool/FitModuleEntries.h"

namespace basetool {
namespace {

const std::string kReinstall = " — переустановите игру";

std::string Quoted(const std::filesystem::path& path) {
    return "«" + path.string() + "»";
}

// None of the places holds a file: "нет «A»", or "нет ни «A», ни «B»".
std::string NoneOf(const std::vector<std::filesystem::path>& places) {
    std::string text = "не найден модуль измерения текстов: нет";
    for (const std::filesystem::path& place : places) {
        // Comparing addresses tells the first place from the rest; it works because the loop goes
        // by reference, and a loop over copies would break it.
        text += (&place == &places.front() ? " " : ", ") +
                std::string(places.size() > 1 ? "ни " : "") + Quoted(place);
    }
    return text + kReinstall;
}

// The cast is unchecked: dlsym knows names and not signatures. A missing name gives null, which
// Load tests before each call.
template <typename Entry>
Entry Find(void* module, const char* name) {
    return reinterpret_cast<Entry>(::dlsym(module, name));
}

}  // namespace

std::vector<std::filesystem::path> FitModulePlaces() {
    std::error_code failure;
    // On Linux this link leads to the running executable. The error code form returns a failure
    // instead of throwing, and an empty list then tells Start that the folder is unknown.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure || !self.is_absolute()) {
        return {};
    }
    const std::filesystem::path own = self.parent_path();
    // Normalizing works on the text alone, so the file need not exist: "/usr/bin/../libexec/x"
    // becomes "/usr/libexec/x", which reads better in a message.
    return {own / BRIVLO_FIT_MODULE_FILE,
            (own / BRIVLO_TOOLS_BIN_TO_GAME / BRIVLO_FIT_MODULE_FILE).lexically_normal()};
}

m1::Result<authoring::TextFit*> FitModule::Start(const std::vector<std::filesystem::path>& places) {
    // Later calls return the running measuring and ignore their places, so the module is started
    // once for each object.
    if (fit_ != nullptr) {
        return fit_;
    }
    if (places.empty()) {
        return m1::Problem{
            "не удаётся узнать папку программы из /proc/self/exe, а модуль измерения текстов "
            "ищется от неё"};
    }
    for (const std::filesystem::path& place : places) {
        std::error_code failure;
        // A place that cannot be examined, for example for lack of permission, is loaded too: the
        // loader's error is then reported instead of the place being passed over as empty.
        if (std::filesystem::exists(place, failure) || failure) {
            return Load(place);
        }
    }
    return m1::Problem{NoneOf(places)};
}

m1::Result<authoring::TextFit*> FitModule::Load(const std::filesystem::path& path) {
    const std::string named = "модуль измерения текстов " + Quoted(path);
    // Everything bound at once: a missing symbol is told here, not in the middle of a check.
    // Local: the module's copies of the libraries stay its own.
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = ::dlerror();
        return m1::Problem{named + " не загружается: " + (why != nullptr ? why : "") + kReinstall};
    }
    // The module stays loaded to the end of the process: Qt, which it brings in, is not made to
    // be unloaded.
    const auto version = Find<decltype(&brivlo_fit_module_version)>(module, kFitModuleVersionEntry);
    if (version == nullptr) {
        return m1::Problem{Quoted(path) + " — не модуль измерения текстов: в нём нет " +
                           kFitModuleVersionEntry + kReinstall};
    }
    // This must come before the other entries are used, since only an equal number says that the
    // signatures declared here fit the module.
    if (const int found = version(); found != kFitModuleVersion) {
        return m1::Problem{named + " другой версии: " + std::to_string(found) + ", а нужна " +
                           std::to_string(kFitModuleVersion) + kReinstall};
    }
    const auto start = Find<decltype(&brivlo_fit_module_start)>(module, kFitModuleStartEntry);
    const auto end = Find<decltype(&brivlo_fit_module_end)>(module, kFitModuleEndEntry);
    if (start == nullptr || end == nullptr) {
        return m1::Problem{Quoted(path) + " — не модуль измерения текстов: в нём нет " +
                           (start == nullptr ? kFitModuleStartEntry : kFitModuleEndEntry) +
                           kReinstall};
    }
    fit_ = start();
    if (fit_ == nullptr) {
        return m1::Problem{named + " не начал измерение"};
    }
    // Set only after a successful start, so a non-null fit_ means that end_ can be called; the
    // destructor relies on this.
    end_ = end;
    return fit_;
}

FitModule::~FitModule() {
    if (fit_ != nullptr) {
        end_(fit_);
    }
}

}  // namespace basetool
