/*
 * Measures how long media runs by trying readers in turn: playlist text first, then the video
 * container, then the MP3 decoder. A video recognised but unplayable ends the search, so its bytes
 * are not measured as a song. A caller that has tried the video reader itself enters at ofNonVideo
 * and skips that step.
 */
#include "platform/media/MediaDuration.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/media/Mp3Audio.h"
#include "platform/media/VideoFile.h"

namespace hv {

std::optional<MediaDuration> MediaDuration::fromPlaylist(std::string_view text) {
    if (text.substr(0, 7) != "#EXTM3U") return std::nullopt;
    MediaDuration result{0, true};
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The number starts after the tag's eight characters and strtod stops at the comma, so
        // "#EXTINF:9.5,intro" adds 9.5; a tag with no number adds 0.
        if (line.rfind("#EXTINF:", 0) == 0) {
            // A segment of no real length ("nan", "-5", "1e999") is no playlist a player takes.
            const double seconds = std::strtod(line.c_str() + 8, nullptr);
            if (!std::isfinite(seconds) || seconds < 0) return std::nullopt;
            result.seconds += seconds;
        } else if (line == "#EXT-X-ENDLIST") {
            result.live = false;
        }
        at = end + 1;
    }
    // Finite lengths can still add up to infinity.
    if (!std::isfinite(result.seconds)) return std::nullopt;
    if (result.live) result.seconds = 0;
    return result;
}

std::optional<MediaDuration> MediaDuration::of(std::string_view bytes, std::int64_t totalBytes) {
    if (auto playlist = fromPlaylist(bytes)) return playlist;
    VideoFile::Fault fault = VideoFile::Fault::None;
    if (auto video = VideoFile::inspect(bytes, totalBytes, &fault)) return MediaDuration{video->seconds, false};
    if (VideoFile::isUnplayableVideo(fault)) return std::nullopt;
    return ofNonVideo(bytes, totalBytes);
}

std::optional<MediaDuration> MediaDuration::ofNonVideo(std::string_view bytes, std::int64_t totalBytes) {
    if (auto playlist = fromPlaylist(bytes)) return playlist;
    if (auto mp3 = Mp3Audio::inspect(bytes, totalBytes)) return MediaDuration{mp3->seconds, false};
    return std::nullopt;
}

}  // namespace hv
