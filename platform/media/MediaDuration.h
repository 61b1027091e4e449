#pragma once
#include <optional>
#include <string_view>

namespace hv {

// How long a media file runs, read from its own bytes: an MP4's movie header or an HLS
// playlist's segment lengths. Nothing when the bytes are neither.
struct MediaDuration {
    double seconds = 0;
    bool live = false;  // a playlist still growing: no end, no known length

    // The "mvhd" box inside the top-level "moov" box of the bytes given (the file's
    // start is enough when the movie header comes first).
    static std::optional<MediaDuration> fromMp4(std::string_view bytes);
    // The sum of "#EXTINF" lengths; live without "#EXT-X-ENDLIST".
    static std::optional<MediaDuration> fromPlaylist(std::string_view text);
    // Whichever of the two the bytes are.
    static std::optional<MediaDuration> of(std::string_view bytes);
};

}  // namespace hv
