#pragma once
#include <string>

namespace hv {

// A part of the app built as a module of its own (a shared object with one table of
// functions), loaded when first needed: the libraries it links then stay off the start.
// A module lies in lib/ beside the program's bin/; a program run from its build folder
// also finds it at the path the build gave it.
class LoadableModule {
public:
    // The address of `symbol` in the module `fileName` (e.g. "libhv-pdf.so"), looked for
    // beside the program, then at `builtPath`; nullptr, logged once per module, when it
    // cannot be loaded. The module stays loaded for the rest of the run: the libraries it
    // pulls in are not made to be unloaded.
    static void* symbol(const std::string& fileName, const std::string& builtPath, const char* symbol);
};

}  // namespace hv
