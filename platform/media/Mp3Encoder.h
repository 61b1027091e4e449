#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hv {

// MP3 encoding through LAME, block by block. Each block's output goes into a buffer
// of the encoder's worst case for that block (1.25 x samples + 7200 bytes), so it is
// never cut short; an encoder error gives nothing rather than bytes half written.
class Mp3Encoder {
public:
    struct Settings {
        int inputRate = 44100;
        int channels = 2;
        // 0: LAME's default variable bit rate; else a constant rate in kbit/s.
        int constantKbps = 0;
        // 0: LAME chooses from the input rate.
        int outputRate = 0;
        // Only what the caller sets is set: a conversion that keeps LAME's defaults
        // for everything else asks for none of these.
        bool setChannels = true;
    };

    // Null when LAME refuses the settings.
    static std::unique_ptr<Mp3Encoder> make(const Settings& settings);
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // `frames` frames of 16-bit samples, channels interleaved (a mono encoder reads one
    // sample a frame). Nothing on an encoder error.
    std::optional<std::string> encode(const std::int16_t* interleaved, std::size_t frames);
    // What LAME still holds, once, at the end.
    std::optional<std::string> flush();
    // The summary frame ("Info"/"Xing") to put in place of the first frame once
    // everything is written, so a reader knows the length from the file's start.
    std::string summaryFrame();

    // The worst case of LAME's output for `frames` frames.
    static std::size_t worstCaseBytes(std::size_t frames) { return frames * 5 / 4 + 7200; }

private:
    explicit Mp3Encoder(void* flags, int channels) : flags_(flags), channels_(channels) {}
    void* flags_;
    int channels_;
};

// A whole MP3 of `pcm` (16-bit samples, interleaved) with its summary frame, as the
// stand-in server serves its songs; empty when LAME fails.
std::string encodeMp3(const std::int16_t* pcm, std::size_t frames, const Mp3Encoder::Settings& settings);

}  // namespace hv
