/*
 * Turns 16-bit samples into MP3 bytes with LAME, one block at a time. One LAME handle, owned by
 * the encoder and closed with it, carries state from call to call, so bytes for one block may come
 * out with a later one. The order is therefore encode for the blocks, then flush, then
 * summaryFrame, and encodeMp3 runs that sequence over samples held in memory.
 */
#include "platform/media/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>

#include <vector>

namespace hv {

namespace {
lame_global_flags* lameOf(void* flags) { return static_cast<lame_global_flags*>(flags); }
}  // namespace

std::unique_ptr<Mp3Encoder> Mp3Encoder::make(const Settings& settings) {
    lame_global_flags* flags = lame_init();
    if (!flags) return nullptr;
    lame_set_in_samplerate(flags, settings.inputRate);
    if (settings.setChannels) {
        lame_set_num_channels(flags, settings.channels);
        if (settings.channels == 1) lame_set_mode(flags, MONO);
    }
    if (settings.outputRate > 0) lame_set_out_samplerate(flags, settings.outputRate);
    if (settings.constantKbps > 0) {
        lame_set_VBR(flags, vbr_off);
        lame_set_brate(flags, settings.constantKbps);
    } else {
        lame_set_VBR(flags, vbr_default);
    }
    if (lame_init_params(flags) < 0) {
        lame_close(flags);
        return nullptr;
    }
    // The count is read back from LAME because it is LAME's own default when setChannels is false,
    // and encode chooses its call by it.
    return std::unique_ptr<Mp3Encoder>(new Mp3Encoder(flags, lame_get_num_channels(flags)));
}

Mp3Encoder::~Mp3Encoder() { lame_close(lameOf(flags_)); }

std::optional<std::string> Mp3Encoder::encode(const std::int16_t* interleaved, std::size_t frames) {
    // A block of 8192 frames gets 10240 + 7200 = 17440 bytes, cut down to the written count
    // afterwards.
    std::string out(worstCaseBytes(frames), '\0');
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    int written;
    if (channels_ == 1) {
        // This call takes a pointer per channel; with one channel both name the same samples.
        written = lame_encode_buffer(lameOf(flags_), interleaved, interleaved, int(frames), buffer, int(out.size()));
    } else {
        // LAME reads the samples without changing them.
        written = lame_encode_buffer_interleaved(lameOf(flags_), const_cast<short*>(interleaved), int(frames), buffer,
                                                 int(out.size()));
    }
    // Zero is a normal result: LAME keeps the samples until they fill a frame.
    if (written < 0) return std::nullopt;
    out.resize(std::size_t(written));
    return out;
}

std::optional<std::string> Mp3Encoder::flush() {
    std::string out(7200, '\0');
    const int written = lame_encode_flush(lameOf(flags_), reinterpret_cast<unsigned char*>(out.data()), int(out.size()));
    if (written < 0) return std::nullopt;
    out.resize(std::size_t(written));
    return out;
}

std::string Mp3Encoder::summaryFrame() {
    std::vector<unsigned char> frame(2880);
    const std::size_t size = lame_get_lametag_frame(lameOf(flags_), frame.data(), frame.size());
    // A size above the buffer's is the room LAME would need, with nothing copied.
    if (size == 0 || size > frame.size()) return {};
    return std::string(reinterpret_cast<const char*>(frame.data()), size);
}

std::string encodeMp3(const std::int16_t* pcm, std::size_t frames, const Mp3Encoder::Settings& settings) {
    auto encoder = Mp3Encoder::make(settings);
    if (!encoder) return {};
    std::string file;
    const std::size_t block = 8192;
    const std::size_t channels = std::size_t(settings.channels);
    for (std::size_t at = 0; at < frames; at += block) {
        // The offset counts samples, not frames: in stereo the second block starts at sample
        // 16384.
        auto bytes = encoder->encode(pcm + at * channels, std::min(block, frames - at));
        if (!bytes) return {};
        file += *bytes;
    }
    auto rest = encoder->flush();
    if (!rest) return {};
    file += *rest;
    const std::string summary = encoder->summaryFrame();
    // As many bytes are replaced as are put in, so the frames behind them do not move.
    if (!summary.empty() && summary.size() <= file.size()) file.replace(0, summary.size(), summary);
    return file;
}

}  // namespace hv
