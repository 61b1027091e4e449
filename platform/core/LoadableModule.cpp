/*
 * Finds a function or table in a shared object, trying the installed place before the build's own
 * path. The reasons for each failed try are gathered and logged together only if no place gives
 * the symbol.
 */
#include "platform/core/LoadableModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/core/Log.h"

namespace hv {

namespace {

// The folder of the running program.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string program(path, static_cast<std::size_t>(n));
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

void* LoadableModule::symbol(const std::string& fileName, const std::string& builtPath, const char* symbol) {
    std::string tried;
    for (const std::string& file : {programFolder() + "/../lib/" + fileName, builtPath}) {
        // RTLD_NOW resolves functions at loading, so a missing dependency fails here, where the
        // next path can still be tried, and not at a later call.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            tried += std::string(tried.empty() ? "" : "; ") + dlerror();
            continue;
        }
        if (void* found = dlsym(module, symbol)) return found;
        tried += std::string(tried.empty() ? "" : "; ") + file + " has no " + symbol;
    }
    Log::line("the module " + fileName + " cannot be loaded: " + tried);
    return nullptr;
}

}  // namespace hv
