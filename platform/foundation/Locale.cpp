/*
 * Keeps one process-wide locale id behind a mutex, taken from ICU's default on the first read
 * unless setCurrent came earlier.
 */
#include "platform/foundation/Locale.h"

#include <mutex>
#include <optional>

#include <unicode/locid.h>

namespace hv {

namespace {
std::mutex gLocaleMutex;
std::optional<std::string>& currentSlot() {
    static std::optional<std::string> id;
    return id;
}
}  // namespace

// Returns a copy, so a later setCurrent leaves it unchanged.
Locale Locale::current() {
    std::lock_guard lock(gLocaleMutex);
    if (!currentSlot()) currentSlot() = std::string(icu::Locale::getDefault().getName());
    return Locale(*currentSlot());
}

void Locale::setCurrent(std::string_view id) {
    std::lock_guard lock(gLocaleMutex);
    currentSlot() = std::string(id);
}

}  // namespace hv
