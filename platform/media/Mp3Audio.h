#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// MP3 files read through libmpg123: what a player needs to know of one (rate,
// channels, length) and the samples it holds. Bytes that do not begin with an MP3
// frame or an ID3 tag are no MP3, whatever frames a decoder could find further on.
struct Mp3Audio {
    long rate = 0;
    int channels = 0;
    std::int64_t frames = 0;  // samples per channel
    double seconds = 0;
    // The file tells its encoder's delay and padding (a LAME tag), and the length above
    // leaves them out; without it the length runs over the sound by them.
    bool gapless = false;

    // The frames the decoder read through a whole file (0 when only its start was read).
    std::int64_t mpegFrames = 0;

    // The file's facts; `totalBytes` is the whole file's length when `bytes` is only its
    // start (a remote item's first range), -1 when they are all. A whole file is read
    // through as a player reads it, passing over what is no audio (tags, a cut last
    // frame, other bytes after the frames); a start can only be taken at its summary
    // frame's word.
    static std::optional<Mp3Audio> inspect(std::string_view bytes, std::int64_t totalBytes = -1);

    // Every sample, 16-bit signed, channels interleaved.
    struct Decoded {
        long rate = 0;
        int channels = 0;
        std::string pcm;  // 2 bytes a sample, host order
        std::int64_t frames() const { return channels ? std::int64_t(pcm.size() / 2 / std::size_t(channels)) : 0; }
    };
    static std::optional<Decoded> decode(std::string_view bytes);

    // Whether the bytes begin as an MP3 file does.
    static bool looksLikeMp3(std::string_view bytes);
};

}  // namespace hv
