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
    // Reads the pieces of a file held in memory, or the file at `path` when it is given.
    std::optional<VideoFile> (*inspect)(const VideoFile::Pieces* pieces, std::int64_t totalBytes, const char* path,
                                        VideoFile::Reading* reading);
    std::string (*makeClip)(long long milliseconds, int width, int height, std::size_t padTo,
                            VideoFile::ClipShape shape);

    // The module's functions, loaded on the first call; nullptr (logged once) when the
    // module cannot be loaded.
    static const VideoCodec* load();
};

}  // namespace hv

// What the module exports: its table of functions.
extern "C" const hv::VideoCodec* hv_video_codec();
