/*
 * Feeds bytes in memory to libmpg123 through read and seek callbacks, as if they were a file. Both
 * inspect and decode first check how the bytes begin, then share openDecoder, which fixes the
 * sample format and reports rate and channels. From there inspect asks for the length, scanning
 * first when it has the whole file, while decode reads samples until the decoder is done.
 */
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
    // At the end this is 0, which the decoder takes as end of file. The subtraction cannot wrap,
    // as seekMemory keeps the place within the bytes.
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
    // With just a start in hand, the decoder needs the real size to estimate the whole length.
    if (totalBytes > std::int64_t(file.bytes.size())) mpg123_set_filesize(handle.get(), off_t(totalBytes));
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
        return nullptr;
    return handle;
}

}  // namespace

bool Mp3Audio::looksLikeMp3(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "ID3") return true;
    // A frame header: eleven sync bits, a known version, layer III.
    if (bytes.size() < 4) return false;
    const auto b1 = static_cast<unsigned char>(bytes[0]), b2 = static_cast<unsigned char>(bytes[1]);
    // FF FB passes: all sync bits are set, the version bits are 11 and the layer bits 01. FF F1,
    // as an AAC stream may begin, fails on its layer bits of 00.
    return b1 == 0xFF && (b2 & 0xE0) == 0xE0 && (b2 & 0x18) != 0x08 && (b2 & 0x06) == 0x02;
}

std::optional<Mp3Audio> Mp3Audio::inspect(std::string_view bytes, std::int64_t totalBytes) {
    if (!looksLikeMp3(bytes)) return std::nullopt;
    // Declared before the handle and so destroyed after it, because the decoder keeps a pointer to
    // this until it is closed.
    MemoryFile file{bytes};
    Mp3Audio audio;
    auto handle = openDecoder(file, totalBytes, audio.rate, audio.channels);
    if (!handle) return std::nullopt;
    if (totalBytes < 0 || totalBytes <= std::int64_t(bytes.size())) {
        // A whole file is read through, as a player does, so no summary frame's word
        // stands for its length; what the decoder cannot read (tags, a cut frame, other
        // bytes) it passes over.
        if (mpg123_scan(handle.get()) != MPG123_OK) return std::nullopt;
        audio.mpegFrames = std::int64_t(mpg123_framelength(handle.get()));
    }
    // Counted in samples per channel: exact after a scan, otherwise an estimate or the summary
    // frame's figure. At 44100 a second, 441000 of them give 10 seconds.
    const off_t length = mpg123_length(handle.get());
    if (length < 0) return std::nullopt;
    long delay = -1;
    audio.gapless = mpg123_getstate(handle.get(), MPG123_ENC_DELAY, &delay, nullptr) == MPG123_OK && delay >= 0;
    audio.frames = std::int64_t(length);
    audio.seconds = double(audio.frames) / double(audio.rate);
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
        // Appended before the result is looked at, since a call that ends the stream or announces
        // a format may also have delivered samples.
        decoded.pcm.append(reinterpret_cast<const char*>(buffer), done);
        if (result == MPG123_DONE) break;
        if (result == MPG123_NEW_FORMAT) continue;
        // An error part way gives nothing, not the samples decoded so far.
        if (result != MPG123_OK) return std::nullopt;
    }
    return decoded;
}

}  // namespace hv
