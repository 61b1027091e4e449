#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/VideoFile.h"

namespace hv {

// The video functions of the module that links the media libraries (see
// platform/videocodec), which the app loads when it first reads or makes a video.
struct VideoCodec {
    std::optional<VideoFile> (*inspect)(std::string_view bytes, std::int64_t totalBytes, VideoFile::Fault* fault);
    std::string (*makeClip)(long long milliseconds, int width, int height, std::size_t padTo);

    // The module's functions, loaded on the first call; nullptr (logged once) when the
    // module cannot be loaded.
    static const VideoCodec* load();
};

}  // namespace hv

// What the module exports: its table of functions.
extern "C" const hv::VideoCodec* hv_video_codec();
