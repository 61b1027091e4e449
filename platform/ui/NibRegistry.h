#pragma once
#include <functional>
#include <string>

#include "platform/ui/View.h"

namespace hv {

// Reusable views and cells made in code under the names their nib files had, so
// that callers load them by name as before. Subsystems register theirs at start.
class NibRegistry {
public:
    using Factory = std::function<ViewPtr()>;
    static void registerNib(const std::string& name, Factory factory);
    // A new view of the nib, or nullptr with a log line when the name is unknown.
    static ViewPtr instantiate(const std::string& name);
    static bool hasNib(const std::string& name);
    static void clear();
};

}  // namespace hv
