#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// How a made clip is laid out.
struct VideoClipShape {
    bool indexFirst = false;  // the movie box before the frames (else after them, as recorded)
    bool grainy = false;      // pictures of noise, which take many bytes each
    // The padding spread between the frames, each at the end of an even share of the
    // file, as a recording of that size holds them (else all of it after the movie box).
    bool spread = false;
};

// A video read with libavformat and checked with libavcodec, as a phone's player does
// before it starts: the container gives the length, and the first frames must decode.
struct VideoFile {
    double seconds = 0;
    int width = 0, height = 0;
    int framesDecoded = 0;
    // The video's frames in time order as the container's index places them: where each
    // one's showing ends and where its bytes end in the file. Empty when the container
    // keeps no index (then nothing is known of where the frames lie).
    struct Frame {
        double endSeconds = 0;
        std::int64_t endByte = 0;
    };
    std::vector<Frame> frames;

    // What `inspect` found wrong. NeedsBytes: the container asks for bytes that are not
    // held (its index lies further on); `Reading::wantedByte` says from where.
    enum class Fault { None, NoContainer, NoVideo, NoLength, DoesNotDecode, NeedsBytes };
    struct Reading {
        Fault fault = Fault::None;
        std::int64_t wantedByte = -1;
    };
    // Whether `fault` still found a video, one that does not play: such bytes are not
    // to be read again as a song.
    static bool isUnplayableVideo(Fault fault) { return fault == Fault::NoLength || fault == Fault::DoesNotDecode; }

    // Pieces of a file held in memory, each by the offset of its first byte; `totalBytes`
    // is the whole file's length (-1 when the pieces are all of it).
    using Pieces = std::map<std::int64_t, std::string>;

    // Reads `bytes`: a whole file, or its start when `totalBytes` (the whole file's
    // length; -1 when the bytes are all of it) says there is more. Nothing, with the
    // fault, when the bytes hold no container libavformat knows, no video stream, no
    // length, or a video whose first frames do not decode.
    static std::optional<VideoFile> inspect(std::string_view bytes, std::int64_t totalBytes = -1,
                                            Fault* fault = nullptr);
    // The same over pieces of a file (a stream read by ranges).
    static std::optional<VideoFile> inspect(const Pieces& pieces, std::int64_t totalBytes, Reading* reading);
    // The same for a file on this device, read where it lies (its index may be anywhere).
    static std::optional<VideoFile> open(const std::string& path, Reading* reading = nullptr);

    // How far the video plays with the file's first `heldBytes` bytes: up to the end of
    // the last frame before the first one whose bytes are not all held, and never past
    // the last frame, whatever length the container claims.
    double secondsReadable(std::int64_t heldBytes) const;
    // Where the bytes of the frame showing at `seconds` begin at the latest: where the
    // frame before it ends (0 for the first frame, and when the container keeps no index).
    // The bytes held from there on play from `seconds` as far as `secondsReadable` says.
    std::int64_t firstByteAt(double seconds) const;

    // A short real clip: MP4 with MPEG-4 video of `width` x `height` (even numbers) whose
    // picture changes once a second (a clip of more than a minute holds each of its 60
    // pictures longer) and that runs `milliseconds` in all; `padTo` pads
    // the file up to that many bytes, with a free box at its end or (`shape.spread`)
    // between its frames. Empty when the encoder fails.
    using ClipShape = VideoClipShape;
    static std::string makeClip(long long milliseconds, int width = 96, int height = 64, std::size_t padTo = 0,
                                ClipShape shape = {});
};

}  // namespace hv
