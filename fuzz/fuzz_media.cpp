// Media files on any bytes: a video's container and first frames, a playlist, an MP3.
// A length read is a real length; the rest of the input says how much of the file the
// bytes are (a player reads only a remote file's start).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/media/MediaDuration.h"
#include "platform/media/VideoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The first byte: the bytes are all of the file, or its start of a file up to 255 times longer.
    const std::int64_t total = data[0] == 0 ? -1 : std::int64_t(bytes.size()) * data[0];
    if (auto video = hv::VideoFile::inspect(bytes, total)) {
        if (!std::isfinite(video->seconds) || video->seconds <= 0 || video->framesDecoded <= 0) __builtin_trap();
    }
    if (auto length = hv::MediaDuration::of(bytes, total)) {
        if (!std::isfinite(length->seconds) || length->seconds < 0) __builtin_trap();
    }
    return 0;
}
