#include "platform/media/VideoFile.h"

#include "platform/core/LoadableModule.h"
#include "platform/media/VideoCodec.h"

namespace hv {

const VideoCodec* VideoCodec::load() {
    static const VideoCodec* const codec = [] {
        auto table = reinterpret_cast<const VideoCodec* (*)()>(
            LoadableModule::symbol(HV_VIDEOCODEC_MODULE_NAME, HV_VIDEOCODEC_MODULE, "hv_video_codec"));
        return table ? table() : nullptr;
    }();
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
    // Every frame is held. A container may claim more time than its frames fill: the
    // video then stops after its last frame, as one cut short does; a little more (a
    // longer sound track, rounding) is the video's own end.
    constexpr double kLengthBeyondFrames = 1.0;
    return frames.empty() || seconds - reached <= kLengthBeyondFrames ? seconds : reached;
}

std::int64_t VideoFile::firstByteAt(double seconds) const {
    std::int64_t start = 0;
    for (const Frame& frame : frames) {
        if (frame.endSeconds > seconds) return start;
        start = frame.endByte;
    }
    return start;
}

std::string VideoFile::makeClip(long long milliseconds, int width, int height, std::size_t padTo, ClipShape shape) {
    const VideoCodec* codec = VideoCodec::load();
    return codec ? codec->makeClip(milliseconds, width, height, padTo, shape) : std::string();
}

}  // namespace hv
