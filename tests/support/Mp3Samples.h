#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/Mp3Encoder.h"

namespace hv::test {

// `seconds` of a steady sound at the encoder's input rate, mono, as the recorder
// writes one: with its summary frame, which carries the encoder's delay and padding
// (LAME writes none into frames as small as 32 kbit/s at 16 kHz make).
inline std::string voiceMp3(double seconds, int rate = 16000, int kbps = 64) {
    std::vector<std::int16_t> pcm(std::size_t(seconds * rate), 1000);
    return encodeMp3(pcm.data(), pcm.size(),
                     Mp3Encoder::Settings{.inputRate = rate, .channels = 1, .constantKbps = kbps, .outputRate = rate});
}

// The same sound's frames alone, without a summary frame: nothing tells its delay and
// padding.
inline std::string bareVoiceMp3(double seconds, int rate = 16000, int kbps = 64) {
    std::vector<std::int16_t> pcm(std::size_t(seconds * rate), 1000);
    auto encoder = Mp3Encoder::make({.inputRate = rate, .channels = 1, .constantKbps = kbps, .outputRate = rate});
    if (!encoder) return {};
    std::string bytes = encoder->encode(pcm.data(), pcm.size()).value_or("") + encoder->flush().value_or("");
    return bytes;
}

// An MP3 whose summary frame claims `frames` frames, whatever it holds; unchanged when
// it has no summary frame that counts its frames.
inline std::string withSummaryClaiming(std::string mp3, std::uint32_t frames) {
    std::size_t at = mp3.substr(0, 64).find("Xing");
    if (at == std::string::npos) at = mp3.substr(0, 64).find("Info");
    if (at == std::string::npos || at + 12 > mp3.size()) return mp3;
    if (!(static_cast<unsigned char>(mp3[at + 7]) & 1)) return mp3;  // no frame count
    for (int i = 0; i < 4; ++i) mp3[at + 8 + std::size_t(i)] = char((frames >> (24 - 8 * i)) & 0xFF);
    return mp3;
}

// An ID3v1 tag, as players append one: "TAG" and 125 bytes of fields.
inline std::string id3v1Tag() { return "TAG" + std::string(125, ' '); }

// An APEv2 tag with a header, one title item and a footer, as tag editors append one.
inline std::string apeTag() {
    const std::string key = "Title", value = "祝福";
    auto le = [](std::uint32_t n) {
        std::string b;
        for (int i = 0; i < 4; ++i) b += char((n >> (8 * i)) & 0xFF);
        return b;
    };
    const std::string item = le(std::uint32_t(value.size())) + le(0) + key + '\0' + value;
    const std::uint32_t size = std::uint32_t(item.size()) + 32;  // the items and the footer
    auto frame = [&](bool header) {
        const std::uint32_t flags = 0x80000000u | (header ? 0x20000000u : 0);
        return "APETAGEX" + le(2000) + le(size) + le(1) + le(flags) + std::string(8, '\0');
    };
    return frame(true) + item + frame(false);
}

// The MP3 behind an ID3v2 tag of `tagBytes` bytes in all (its ten-byte header and
// padding).
inline std::string withId3Tag(const std::string& mp3, std::size_t tagBytes) {
    const std::size_t body = tagBytes - 10;
    std::string tag = std::string("ID3\x03\x00\x00", 6);
    for (int shift : {21, 14, 7, 0}) tag += char((body >> shift) & 0x7F);
    return tag + std::string(body, '\0') + mp3;
}

}  // namespace hv::test
