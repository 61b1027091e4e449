#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_LEAK_CHECKED 1
#endif
#endif
#if !defined(HV_LEAK_CHECKED) && defined(__SANITIZE_ADDRESS__)
#define HV_LEAK_CHECKED 1
#endif
#ifdef HV_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace hv {

// While one lives, what this thread allocates is left out of the leak check of the
// sanitizer build. For calls into the font libraries only: they lose a few hundred bytes
// per typeface, for good, and a leak the check must match against its suppressions costs
// every process a reading of its whole debug information at exit.
class LeakCheckPause {
public:
#ifdef HV_LEAK_CHECKED
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#else
    LeakCheckPause() = default;
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace hv
