#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/VisibleControls.h"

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

void Log::line(std::string_view raw) {
    // Lines carry server text: escape sequences, NULs and line breaks in it are written
    // visibly, so they neither reach the terminal nor forge a line of their own.
    std::string text = visibleControls(raw, false);
    std::lock_guard lock(gLogMutex);
    if (sink()) {
        sink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

std::string Log::excerpt(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...(" + std::to_string(text.size()) + " bytes)";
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
