#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// A video read with libavformat and checked with libavcodec, as a phone's player does
// before it starts: the container gives the length, and the first frames must decode.
struct VideoFile {
    double seconds = 0;
    int width = 0, height = 0;
    int framesDecoded = 0;

    // What `inspect` found wrong.
    enum class Fault { None, NoContainer, NoVideo, NoLength, DoesNotDecode };

    // Reads `bytes`: a whole file, or its start when `totalBytes` (the whole file's
    // length; -1 when the bytes are all of it) says there is more. Nothing, with the
    // fault, when the bytes hold no container libavformat knows, no video stream, no
    // length, or a video whose first frames do not decode.
    static std::optional<VideoFile> inspect(std::string_view bytes, std::int64_t totalBytes = -1,
                                            Fault* fault = nullptr);

    // A short real clip: MP4 with MPEG-4 video of `width` x `height` (even numbers) whose
    // picture changes once a second (a clip of more than a minute holds each of its 60
    // pictures longer) and that runs `milliseconds` in all; `padTo` pads
    // the file with a free box at its end up to that many bytes. Empty when the encoder
    // fails.
    static std::string makeClip(long long milliseconds, int width = 96, int height = 64, std::size_t padTo = 0);
};

}  // namespace hv
