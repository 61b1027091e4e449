#include "sandbox/campus/FramesOnlyMp3.h"

#include <cstddef>
#include <cstdint>

namespace hv::sandbox {

namespace {

unsigned byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// The length in bytes of the layer III frame whose header starts `at`, and its
// version and rate bits; nothing when no such header stands there. Free-format
// frames (no bit rate given) are not taken: their length cannot be read.
struct FrameHeader {
    std::size_t length = 0;
    int versionAndRate = 0;  // frames of one stream agree on these bits
};
std::optional<FrameHeader> frameAt(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return std::nullopt;
    const auto h = [&](std::size_t i) { return byteAt(bytes, at + i); };
    if (h(0) != 0xFF || (h(1) & 0xE0) != 0xE0) return std::nullopt;
    const unsigned version = (h(1) >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const unsigned layer = (h(1) >> 1) & 3;    // 1: layer III
    const unsigned bitrateIndex = h(2) >> 4, rateIndex = (h(2) >> 2) & 3, padding = (h(2) >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    static constexpr unsigned kBitrates[2][15] = {
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // versions 2 and 2.5
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},  // version 1
    };
    static constexpr unsigned kRates[3] = {44100, 48000, 32000};
    const bool one = version == 3;
    const unsigned rate = kRates[rateIndex] >> (one ? 0 : version == 2 ? 1 : 2);
    const unsigned bitrate = kBitrates[one ? 1 : 0][bitrateIndex] * 1000;
    FrameHeader frame;
    frame.length = (one ? 144 : 72) * bitrate / rate + padding;
    frame.versionAndRate = int(h(1) & 0x18) | int(rateIndex);
    return frame;
}

// The layer III frames the bytes are made of, counted from the start of the audio to
// the end, where an ID3v1 tag may close them; nothing when anything else stands among
// or after them (a cut frame, a gap, other bytes), or when the frames change version
// or rate, which no one stream does.
std::optional<std::int64_t> countFrames(std::string_view bytes) {
    std::size_t end = bytes.size();
    if (end >= 128 && bytes.substr(end - 128, 3) == "TAG") end -= 128;
    std::size_t at = FramesOnlyMp3::leadingTagBytes(bytes);
    std::int64_t frames = 0;
    int stream = -1;
    while (at < end) {
        const auto frame = frameAt(bytes, at);
        if (!frame || at + frame->length > end) return std::nullopt;
        if (stream < 0) stream = frame->versionAndRate;
        else if (frame->versionAndRate != stream) return std::nullopt;
        at += frame->length;
        ++frames;
    }
    if (frames == 0) return std::nullopt;
    return frames;
}

// What the first frame says as a summary frame ("Xing" or "Info"): whether it is one,
// and the frames it claims (-1 when it claims none).
struct Summary {
    bool present = false;
    std::int64_t frames = -1;
};
Summary summaryOf(std::string_view bytes) {
    const std::size_t start = FramesOnlyMp3::leadingTagBytes(bytes);
    if (start >= bytes.size()) return {};
    // The tag follows the frame header and the side information: 36 bytes at most.
    const std::string_view head = bytes.substr(start, 4 + 36 + 4);
    std::size_t at = head.find("Xing");
    if (at == std::string_view::npos) at = head.find("Info");
    if (at == std::string_view::npos) return {};
    Summary summary{true, -1};
    at += start;
    if (at + 12 <= bytes.size() && (byteAt(bytes, at + 7) & 1)) {
        summary.frames = 0;
        for (std::size_t i = 0; i < 4; ++i) summary.frames = summary.frames << 8 | byteAt(bytes, at + 8 + i);
    }
    return summary;
}

}  // namespace

// Where the audio starts: after an ID3v2 tag (and its footer), else at 0.
std::size_t FramesOnlyMp3::leadingTagBytes(std::string_view bytes) {
    if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3") return 0;
    const auto b = [&bytes](std::size_t i) { return std::size_t(byteAt(bytes, i) & 0x7F); };
    std::size_t start = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
    if (byteAt(bytes, 5) & 0x10) start += 10;  // a footer
    return start;
}

std::optional<Mp3Audio> FramesOnlyMp3::inspect(std::string_view bytes) {
    auto audio = Mp3Audio::inspect(bytes);
    if (!audio) return std::nullopt;
    const auto frames = countFrames(bytes);
    if (!frames) return std::nullopt;
    const Summary summary = summaryOf(bytes);
    // A frame either way is the summary frame itself, counted or not.
    const auto near = [&summary](std::int64_t a, std::int64_t b) {
        return a == b || (summary.present && (a == b + 1 || a + 1 == b));
    };
    // The decoder read every frame there is, so its length is theirs.
    if (!near(*frames, audio->mpegFrames)) return std::nullopt;
    if (summary.frames >= 0 && !near(summary.frames, audio->mpegFrames)) return std::nullopt;
    return audio;
}

}  // namespace hv::sandbox
