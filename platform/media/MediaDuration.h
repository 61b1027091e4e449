#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hv {

// How long a media file runs, read from its own bytes: a video's container (whose first
// frames must decode, see VideoFile), an HLS playlist's segment lengths or an MP3's
// frames. Nothing when the bytes are none of these, or a video that does not play.
struct MediaDuration {
    double seconds = 0;
    bool live = false;  // a playlist still growing: no end, no known length

    // The sum of "#EXTINF" lengths; live without "#EXT-X-ENDLIST".
    static std::optional<MediaDuration> fromPlaylist(std::string_view text);
    // Whichever of these the bytes are; `totalBytes` is the whole file's length when the
    // bytes are only its start (-1: they are all of it).
    static std::optional<MediaDuration> of(std::string_view bytes, std::int64_t totalBytes = -1);
    // The same for bytes the video library has read already and found no video: a
    // playlist or an MP3.
    static std::optional<MediaDuration> ofNonVideo(std::string_view bytes, std::int64_t totalBytes = -1);
};

}  // namespace hv
