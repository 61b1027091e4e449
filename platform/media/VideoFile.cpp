#include "platform/media/VideoFile.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/media/VideoCodec.h"

namespace hv {

namespace {

// The folder of the running program, where the module lies beside it in ../lib.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<std::size_t>(n));
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

const VideoCodec* VideoCodec::load() {
    static const VideoCodec* codec = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string tried;
        for (const std::string& file : {programFolder() + "/../lib/" HV_VIDEO_MODULE_NAME, std::string(HV_VIDEO_MODULE)}) {
            void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                tried += std::string(tried.empty() ? "" : "; ") + dlerror();
                continue;
            }
            // Kept loaded for the rest of the run: the libraries it pulls in are not
            // made to be unloaded.
            auto table = reinterpret_cast<const VideoCodec* (*)()>(dlsym(module, "hv_video_codec"));
            if (table) codec = table();
            if (codec) return;
        }
        Log::line("video: the video module cannot be loaded: " + tried);
    });
    return codec;
}

std::optional<VideoFile> VideoFile::inspect(std::string_view bytes, std::int64_t totalBytes, Fault* fault) {
    Reading reading;
    auto video = inspect(Pieces{{0, std::string(bytes)}}, totalBytes, &reading);
    // Only the start is here: a container asking for more has no index in it.
    if (fault) *fault = reading.fault == Fault::NeedsBytes ? Fault::NoContainer : reading.fault;
    return video;
}

std::optional<VideoFile> VideoFile::inspect(const Pieces& pieces, std::int64_t totalBytes, Reading* reading) {
    const VideoCodec* codec = VideoCodec::load();
    if (codec) return codec->inspect(&pieces, totalBytes, nullptr, reading);
    if (reading) *reading = {Fault::NoContainer, -1};
    return std::nullopt;
}

std::optional<VideoFile> VideoFile::open(const std::string& path, Reading* reading) {
    const VideoCodec* codec = VideoCodec::load();
    if (codec) return codec->inspect(nullptr, -1, path.c_str(), reading);
    if (reading) *reading = {Fault::NoContainer, -1};
    return std::nullopt;
}

double VideoFile::secondsReadable(std::int64_t heldBytes) const {
    double reached = 0;
    for (const Frame& frame : frames) {
        if (frame.endByte > heldBytes) return reached;
        reached = frame.endSeconds;
    }
    return seconds;
}

std::string VideoFile::makeClip(long long milliseconds, int width, int height, std::size_t padTo, ClipShape shape) {
    const VideoCodec* codec = VideoCodec::load();
    return codec ? codec->makeClip(milliseconds, width, height, padTo, shape) : std::string();
}

}  // namespace hv
