#include "platform/media/MediaDuration.h"

#include "platform/media/Mp3Audio.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace hv {

namespace {

std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The body of the first box of `type` among the boxes laid end to end in `bytes`.
std::optional<std::string_view> box(std::string_view bytes, std::string_view type) {
    std::size_t at = 0;
    while (bytes.size() - at >= 8) {
        std::uint64_t size = bigEndian(bytes, at, 4);
        std::size_t header = 8;
        if (size == 1) {
            if (bytes.size() - at < 16) return std::nullopt;
            size = bigEndian(bytes, at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = bytes.size() - at;  // runs to the end
        }
        if (size < header) return std::nullopt;
        const bool whole = size <= bytes.size() - at;
        if (bytes.substr(at + 4, 4) == type)
            return bytes.substr(at + header, whole ? std::size_t(size) - header : std::string_view::npos);
        if (!whole) return std::nullopt;
        at += std::size_t(size);
    }
    return std::nullopt;
}

}  // namespace

std::optional<MediaDuration> MediaDuration::fromMp4(std::string_view bytes) {
    auto movie = box(bytes, "moov");
    if (!movie) return std::nullopt;
    auto header = box(*movie, "mvhd");
    if (!header || header->size() < 4) return std::nullopt;
    const int version = static_cast<unsigned char>((*header)[0]);
    std::uint64_t scale = 0, duration = 0;
    if (version == 1 && header->size() >= 32) {
        scale = bigEndian(*header, 20, 4);
        duration = bigEndian(*header, 24, 8);
    } else if (version == 0 && header->size() >= 20) {
        scale = bigEndian(*header, 12, 4);
        duration = bigEndian(*header, 16, 4);
    } else {
        return std::nullopt;
    }
    if (scale == 0) return std::nullopt;
    return MediaDuration{double(duration) / double(scale), false};
}

std::optional<MediaDuration> MediaDuration::fromPlaylist(std::string_view text) {
    if (text.substr(0, 7) != "#EXTM3U") return std::nullopt;
    MediaDuration result{0, true};
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("#EXTINF:", 0) == 0) result.seconds += std::strtod(line.c_str() + 8, nullptr);
        else if (line == "#EXT-X-ENDLIST") result.live = false;
        at = end + 1;
    }
    if (result.live) result.seconds = 0;
    return result;
}

std::optional<MediaDuration> MediaDuration::of(std::string_view bytes, std::int64_t totalBytes) {
    if (auto playlist = fromPlaylist(bytes)) return playlist;
    if (auto movie = fromMp4(bytes)) return movie;
    if (auto mp3 = Mp3Audio::inspect(bytes, totalBytes)) return MediaDuration{mp3->seconds, false};
    return std::nullopt;
}

}  // namespace hv
