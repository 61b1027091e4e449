#include "platform/media/Mp3Audio.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

namespace hv {

namespace {

// The bytes the decoder reads, as a file of its own.
struct MemoryFile {
    std::string_view bytes;
    std::size_t at = 0;
};

ssize_t readMemory(void* handle, void* buffer, size_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    const std::size_t n = std::min(count, file->bytes.size() - file->at);
    std::memcpy(buffer, file->bytes.data() + file->at, n);
    file->at += n;
    return ssize_t(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    off_t base = whence == SEEK_CUR ? off_t(file->at) : whence == SEEK_END ? off_t(file->bytes.size()) : 0;
    const off_t to = base + offset;
    if (to < 0 || to > off_t(file->bytes.size())) return -1;
    file->at = std::size_t(to);
    return to;
}

struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// An open decoder over `file` with its output format known; null when it is no MP3.
Handle openDecoder(MemoryFile& file, std::int64_t totalBytes, long& rate, int& channels) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle) return nullptr;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Sixteen-bit samples whatever the decoder would choose.
    mpg123_format_none(handle.get());
    for (long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(handle.get(), r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle.get(), readMemory, seekMemory, nullptr) != MPG123_OK) return nullptr;
    if (mpg123_open_handle(handle.get(), &file) != MPG123_OK) return nullptr;
    if (totalBytes > std::int64_t(file.bytes.size())) mpg123_set_filesize(handle.get(), off_t(totalBytes));
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
        return nullptr;
    return handle;
}

// Where the audio starts: after an ID3v2 tag (and its footer), else at 0.
std::size_t afterId3v2(std::string_view bytes) {
    if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3") return 0;
    const auto b = [&bytes](std::size_t i) { return std::size_t(static_cast<unsigned char>(bytes[i]) & 0x7F); };
    std::size_t start = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
    if (static_cast<unsigned char>(bytes[5]) & 0x10) start += 10;  // a footer
    return start;
}

// The length in bytes of the layer III frame whose header starts `at`, and its
// version and rate bits; nothing when no such header stands there. Free-format
// frames (no bit rate given) are not taken: their length cannot be read.
struct FrameHeader {
    std::size_t length = 0;
    int versionAndRate = 0;  // frames of one stream agree on these bits
};
std::optional<FrameHeader> frameAt(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return std::nullopt;
    const auto h = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at + i])); };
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
    std::size_t at = afterId3v2(bytes);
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

// Whether the first frame (after an ID3v2 tag) is a summary frame ("Xing" or "Info"),
// whose word on the length the decoder would otherwise take.
bool hasSummaryFrame(std::string_view bytes) {
    const std::size_t start = afterId3v2(bytes);
    if (start >= bytes.size()) return false;
    // The tag follows the frame header and the side information: 36 bytes at most.
    const std::string_view head = bytes.substr(start, 4 + 36 + 4);
    return head.find("Xing") != std::string_view::npos || head.find("Info") != std::string_view::npos;
}

}  // namespace

bool Mp3Audio::looksLikeMp3(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "ID3") return true;
    // A frame header: eleven sync bits, a known version, layer III.
    if (bytes.size() < 4) return false;
    const auto b1 = static_cast<unsigned char>(bytes[0]), b2 = static_cast<unsigned char>(bytes[1]);
    return b1 == 0xFF && (b2 & 0xE0) == 0xE0 && (b2 & 0x18) != 0x08 && (b2 & 0x06) == 0x02;
}

std::optional<Mp3Audio> Mp3Audio::inspect(std::string_view bytes, std::int64_t totalBytes) {
    if (!looksLikeMp3(bytes)) return std::nullopt;
    MemoryFile file{bytes};
    Mp3Audio audio;
    auto handle = openDecoder(file, totalBytes, audio.rate, audio.channels);
    if (!handle) return std::nullopt;
    if (totalBytes < 0 || totalBytes <= std::int64_t(bytes.size())) {
        // A whole file is its frames and nothing else, and as long as all of them: the
        // decoder's scan stops at the first bytes it cannot read, so its count must be
        // every frame there is.
        const auto frames = countFrames(bytes);
        if (!frames) return std::nullopt;
        const bool summary = hasSummaryFrame(bytes);
        const off_t claimed = mpg123_framelength(handle.get());
        if (mpg123_scan(handle.get()) != MPG123_OK) return std::nullopt;
        const off_t counted = mpg123_framelength(handle.get());
        // A frame either way is the summary frame itself, counted or not.
        const auto near = [summary](std::int64_t a, std::int64_t b) { return a == b || (summary && (a == b + 1 || a + 1 == b)); };
        if (!near(*frames, counted)) return std::nullopt;
        if (summary && (claimed < 0 || !near(claimed, counted))) return std::nullopt;
    }
    const off_t length = mpg123_length(handle.get());
    if (length < 0) return std::nullopt;
    long delay = -1;
    audio.gapless = mpg123_getstate(handle.get(), MPG123_ENC_DELAY, &delay, nullptr) == MPG123_OK && delay >= 0;
    audio.frames = std::int64_t(length);
    audio.seconds = double(audio.frames) / double(audio.rate);
    audio.leadingTagBytes = afterId3v2(bytes);
    return audio;
}

std::optional<Mp3Audio::Decoded> Mp3Audio::decode(std::string_view bytes) {
    if (!looksLikeMp3(bytes)) return std::nullopt;
    MemoryFile file{bytes};
    Decoded decoded;
    auto handle = openDecoder(file, -1, decoded.rate, decoded.channels);
    if (!handle) return std::nullopt;
    unsigned char buffer[16384];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer, sizeof buffer, &done);
        decoded.pcm.append(reinterpret_cast<const char*>(buffer), done);
        if (result == MPG123_DONE) break;
        if (result == MPG123_NEW_FORMAT) continue;
        if (result != MPG123_OK) return std::nullopt;
    }
    return decoded;
}

}  // namespace hv
