#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace hv {

namespace {
std::mutex gLogMutex;
std::function<void(std::string_view)>& sink() {
    static auto& s = *new std::function<void(std::string_view)>();
    return s;
}
std::function<void(std::string_view)>& noticeSink() {
    static auto& s = *new std::function<void(std::string_view)>();
    return s;
}
}  // namespace

void Log::line(std::string_view text) {
    std::lock_guard lock(gLogMutex);
    if (sink()) {
        sink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void Log::setSink(std::function<void(std::string_view)> s) {
    std::lock_guard lock(gLogMutex);
    sink() = std::move(s);
}

void Log::notice(std::string_view text) {
    std::lock_guard lock(gLogMutex);
    if (noticeSink()) noticeSink()(text);
}

void Log::setNoticeSink(std::function<void(std::string_view)> s) {
    std::lock_guard lock(gLogMutex);
    noticeSink() = std::move(s);
}

}  // namespace hv
