/*
 * Rearranges a finished MP4 clip held as a byte string, working on its boxes without decoding
 * anything. Both entry points first find the frames' box and the movie box, then rebuild the
 * string and correct the absolute chunk offsets, which go stale as soon as frames move. Moving the
 * index adds one constant to the offsets, while spreading the frames writes new chunk tables. An
 * empty string means the clip was refused.
 */
#include "platform/videocodec/ClipLayout.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace hv::clip {

namespace {

// Each byte passes through uint8_t because a signed char such as 0xF0 would extend its sign over
// the higher bits. The caller makes sure that four bytes are there.
std::uint32_t bigEndian32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

void putBigEndian32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

std::string bigEndianBytes(std::uint32_t v) {
    std::string bytes(4, '\0');
    putBigEndian32(bytes, 0, v);
    return bytes;
}

// The boxes that lead from the movie box to a track's sample tables.
bool leadsToSamples(const std::string& type) {
    return type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl";
}

// Calls `each(at, size, type)` for the boxes of [from, to); false when one does not fit.
template <class Each>
bool forEachBox(const std::string& s, std::size_t from, std::size_t to, Each each) {
    // A box starts with four bytes of size, counting the 8-byte header, and four of type. Refusing
    // sizes below 8 also keeps the loop moving, and so turns away the special sizes 0 and 1. One
    // to seven stray bytes at the end make the result false.
    while (from + 8 <= to) {
        const std::size_t size = bigEndian32(s, from);
        if (size < 8 || size > to - from) return false;
        each(from, size, s.substr(from + 4, 4));
        from += size;
    }
    return from == to;
}

// Where the frames' box and the movie box of a clip lie, the frames first, as recorded.
struct TopBoxes {
    std::size_t data = std::string::npos, dataSize = 0, movie = std::string::npos, movieSize = 0;
};
std::optional<TopBoxes> topBoxesOf(const std::string& clip) {
    TopBoxes top;
    const bool whole = forEachBox(clip, 0, clip.size(), [&](std::size_t at, std::size_t size, const std::string& type) {
        if (type == "mdat") top.data = at, top.dataSize = size;
        if (type == "moov") top.movie = at, top.movieSize = size;
    });
    // Requiring the movie last means that a clip already put through `indexFirst` is refused.
    if (!whole || top.data == std::string::npos || top.movie == std::string::npos || top.movie < top.data)
        return std::nullopt;
    return top;
}

// The first box `type` on the way to the sample tables in [from, to): where its content starts and ends.
std::optional<std::pair<std::size_t, std::size_t>> findBox(const std::string& s, std::size_t from, std::size_t to,
                                                           const std::string& type) {
    std::optional<std::pair<std::size_t, std::size_t>> found;
    // The walk cannot be stopped early, so `found` makes the later boxes do nothing. With several
    // tracks the first match in file order wins.
    forEachBox(s, from, to, [&](std::size_t at, std::size_t size, const std::string& name) {
        if (found) return;
        if (name == type) found = std::pair{at + 8, at + size};
        else if (leadsToSamples(name)) found = findBox(s, at + 8, at + size, type);
    });
    return found;
}

// Adds `shift` to every chunk offset in the boxes of `box` [from, to).
void shiftChunkOffsets(std::string& box, std::size_t from, std::size_t to, std::uint32_t shift) {
    forEachBox(box, from, to, [&](std::size_t at, std::size_t size, const std::string& type) {
        if (leadsToSamples(type)) {
            shiftChunkOffsets(box, at + 8, at + size, shift);
        } else if (type == "stco" && size >= 16) {
            // The count is limited to the entries the box has room for: a 24-byte box holds two,
            // whatever it claims, so no write leaves it.
            const std::size_t count = std::min<std::size_t>(bigEndian32(box, at + 12), (size - 16) / 4);
            for (std::size_t i = 0; i < count; ++i)
                putBigEndian32(box, at + 16 + 4 * i, bigEndian32(box, at + 16 + 4 * i) + shift);
        }
    });
}

struct Sample {
    std::size_t at = 0, size = 0;
};

// Each frame's place and size in the file, in the order of the track's chunks.
std::optional<std::vector<Sample>> samplesOf(const std::string& s, std::size_t movie, std::size_t movieEnd) {
    const auto sizes = findBox(s, movie + 8, movieEnd, "stsz");
    const auto chunks = findBox(s, movie + 8, movieEnd, "stsc");
    const auto offsets = findBox(s, movie + 8, movieEnd, "stco");
    if (!sizes || !chunks || !offsets || sizes->second - sizes->first < 12 || chunks->second - chunks->first < 8 ||
        offsets->second - offsets->first < 8)
        return std::nullopt;
    // A size other than 0 here applies to every frame, and the table of single sizes is then not
    // read.
    const std::uint32_t fixedSize = bigEndian32(s, sizes->first + 4);
    const std::size_t sampleCount = bigEndian32(s, sizes->first + 8);
    const std::size_t runCount = bigEndian32(s, chunks->first + 4);
    const std::size_t chunkCount = bigEndian32(s, offsets->first + 4);
    // Once these limits hold, the table reads below stay inside their boxes. Dividing the room,
    // rather than multiplying the counts, avoids overflow.
    if ((fixedSize == 0 && sampleCount > (sizes->second - sizes->first - 12) / 4) ||
        runCount > (chunks->second - chunks->first - 8) / 12 || chunkCount > (offsets->second - offsets->first - 8) / 4)
        return std::nullopt;
    std::vector<Sample> samples;
    std::size_t run = 0;
    // Chunks count from 1, and a run lasts until the next one's first chunk. With runs starting at
    // chunks 1 and 3 that hold 5 and 2 frames, chunks 1 and 2 have 5 frames each and chunk 3 has
    // 2.
    for (std::size_t chunk = 1; chunk <= chunkCount; ++chunk) {
        // The run of chunks this one belongs to says how many frames it holds.
        while (run + 1 < runCount && bigEndian32(s, chunks->first + 8 + 12 * (run + 1)) <= chunk) ++run;
        if (runCount == 0) return std::nullopt;
        const std::size_t frames = bigEndian32(s, chunks->first + 8 + 12 * run + 4);
        std::size_t at = bigEndian32(s, offsets->first + 8 + 4 * (chunk - 1));
        // Frames of a chunk lie back to back, so only the chunk's start is stored and each frame
        // begins where the previous one ended.
        for (std::size_t i = 0; i < frames && samples.size() < sampleCount; ++i) {
            const std::size_t size = fixedSize ? fixedSize : bigEndian32(s, sizes->first + 12 + 4 * samples.size());
            samples.push_back({at, size});
            at += size;
        }
    }
    if (samples.size() != sampleCount || samples.empty()) return std::nullopt;
    return samples;
}

// The boxes of [from, to) again, with the sample tables' chunk boxes replaced and the
// sizes of the boxes around them set anew.
std::string withChunks(const std::string& s, std::size_t from, std::size_t to, const std::string& runs,
                       const std::string& offsets) {
    std::string out;
    forEachBox(s, from, to, [&](std::size_t at, std::size_t size, const std::string& type) {
        if (leadsToSamples(type)) {
            // The inside is built first because the new size in the box's header depends on it.
            const std::string inside = withChunks(s, at + 8, at + size, runs, offsets);
            out += bigEndianBytes(std::uint32_t(inside.size() + 8)) + type + inside;
        } else {
            out += type == "stsc" ? runs : type == "stco" ? offsets : s.substr(at, size);
        }
    });
    return out;
}

}  // namespace

std::string indexFirst(const std::string& clip) {
    const auto top = topBoxesOf(clip);
    if (!top) return {};
    std::string moov = clip.substr(top->movie, top->movieSize);
    // The frames move back by exactly the movie box's size: with a box of 600 bytes, a chunk at 48
    // is then found at 648. The walk starts at 8 to step over the movie box's own header.
    shiftChunkOffsets(moov, 8, moov.size(), std::uint32_t(top->movieSize));
    return clip.substr(0, top->data) + moov + clip.substr(top->data, top->movie - top->data) +
           clip.substr(top->movie + top->movieSize);
}

std::string spreadFrames(const std::string& clip, std::size_t fileBytes) {
    const auto top = topBoxesOf(clip);
    if (!top) return {};
    const auto samples = samplesOf(clip, top->movie, top->movie + top->movieSize);
    if (!samples) return {};
    const std::size_t dataEnd = top->data + top->dataSize;
    std::size_t frameBytes = 0;
    for (const Sample& sample : *samples) {
        // Each frame must lie wholly inside the frames' box, since its bytes are copied from
        // there. Subtracting from `dataEnd` keeps the check free of overflow.
        if (sample.at < top->data + 8 || sample.at > dataEnd || sample.size > dataEnd - sample.at) return {};
        frameBytes += sample.size;
    }
    // One frame a chunk: its own offset, wherever its share of the file puts it.
    const std::size_t movieEnd = top->movie + top->movieSize;
    // `samplesOf` succeeded, so the box exists and has at least one run; 16 bytes into its content
    // is that run's description index, which the new single run keeps.
    const std::uint32_t description = bigEndian32(clip, findBox(clip, top->movie + 8, movieEnd, "stsc")->first + 16);
    const std::string runs = bigEndianBytes(28) + "stsc" + bigEndianBytes(0) + bigEndianBytes(1) + bigEndianBytes(1) +
                             bigEndianBytes(1) + bigEndianBytes(description);
    const std::size_t count = samples->size();
    std::string offsets = bigEndianBytes(std::uint32_t(16 + 4 * count)) + "stco" + bigEndianBytes(0) +
                          bigEndianBytes(std::uint32_t(count)) + std::string(4 * count, '\0');
    // The offsets are still zero here, but their values do not change the box's length, so this is
    // already the final size.
    const std::size_t movieSize = withChunks(clip, top->movie, movieEnd, runs, offsets).size();
    const std::size_t between = top->movie - dataEnd;
    const std::size_t laidOut = top->data + 8 + frameBytes + between + movieSize + (clip.size() - movieEnd);
    // At least one spare byte per frame is required, and the whole file must fit the 32-bit sizes
    // and offsets.
    if (fileBytes < laidOut + count || fileBytes > 0xffffffffu) return {};
    const std::size_t gaps = fileBytes - laidOut;
    std::string data = bigEndianBytes(std::uint32_t(8 + frameBytes + gaps)) + "mdat";
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder goes to the first frames: 10 spare bytes over 3 frames give gaps of 4, 3
        // and 3. Each gap comes before its frame.
        data.append(gaps / count + (i < gaps % count ? 1 : 0), '\0');
        // `data` already includes its header and the gap, so its length added to the box's start
        // is the frame's place in the new file.
        putBigEndian32(offsets, 16 + 4 * i, std::uint32_t(top->data + data.size()));
        data.append(clip, (*samples)[i].at, (*samples)[i].size);
    }
    return clip.substr(0, top->data) + data + clip.substr(dataEnd, between) +
           withChunks(clip, top->movie, movieEnd, runs, offsets) + clip.substr(movieEnd);
}

}  // namespace hv::clip
