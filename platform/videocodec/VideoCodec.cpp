// The video work that needs libavformat and libavcodec, built as a module of its own and
// loaded on the first video read or made: those libraries and the many they pull in cost
// more to load than the rest of the app starts in, so they stay off the start.
#include "platform/media/VideoCodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/CheckedNumber.h"
#include "platform/videocodec/ClipLayout.h"

namespace hv {

namespace {

constexpr int kClipIoBytes = 16 * 1024;
// Frames decoded before a video counts as playable, and packets read to find them.
constexpr int kVideoFramesToCheck = 3;
constexpr int kVideoPacketsRead = 256;
constexpr long long kClipMostPictures = 60;

// libav writes its complaints on standard error, which is the terminal's screen.
void quietLibav() {
    static std::once_flag once;
    // The log level belongs to the whole process, so setting it once is enough for reading and
    // making alike.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Bytes in memory as a file: `size` may be beyond them (only pieces of the file are
// here), and reading where no piece lies ends the file, noting the first such place.
struct ClipBytes {
    std::string data;  // what is written (a clip being made)
    const VideoFile::Pieces* pieces = nullptr;  // what is read
    std::int64_t size = 0;
    std::int64_t at = 0;
    // Stays -1 until a read misses; `inspectVideo` then reports this offset as the bytes it needs.
    std::int64_t wanted = -1;

    std::int64_t seek(std::int64_t offset, int whence) {
        // AVSEEK_SIZE only asks for the length and must leave the position alone. AVSEEK_FORCE is
        // a flag added to the origin, so it is removed before the comparisons.
        if (whence & AVSEEK_SIZE) return size;
        whence &= ~AVSEEK_FORCE;
        const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? at : whence == SEEK_END ? size : -1;
        const std::int64_t to = base < 0 ? -1 : saturatingAdd(base, offset);
        // Standing exactly at the end is allowed; the next read there reports the end of the file.
        if (to < 0 || to > size) return AVERROR(EINVAL);
        at = to;
        return at;
    }
};

int readClipBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto* file = static_cast<ClipBytes*>(opaque);
    // The true end is checked first, so that reaching it is not noted as a missing piece.
    if (size <= 0 || file->at >= file->size) return AVERROR_EOF;
    // `upper_bound` finds the first piece that starts after the position, so the one before it may
    // hold the byte. With pieces at 0 and 1000 and the position at 1200, it steps back to 1000 and
    // reads from 200 bytes in. A position before the first piece gives a negative `into` and
    // counts as missing.
    auto piece = file->pieces->upper_bound(file->at);
    if (piece != file->pieces->begin()) --piece;
    const std::int64_t into = piece == file->pieces->end() ? -1 : file->at - piece->first;
    if (into < 0 || into >= static_cast<std::int64_t>(piece->second.size())) {
        if (file->wanted < 0) file->wanted = file->at;
        return AVERROR_EOF;
    }
    // A read stops at the end of its piece and may return less than asked; the next call looks up
    // the following piece.
    const auto n = std::min<std::int64_t>(size, static_cast<std::int64_t>(piece->second.size()) - into);
    std::memcpy(buffer, piece->second.data() + into, static_cast<std::size_t>(n));
    file->at += n;
    return static_cast<int>(n);
}

int writeClipBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto* file = static_cast<ClipBytes*>(opaque);
    const auto end = static_cast<std::size_t>(file->at) + static_cast<std::size_t>(size);
    // The muxer may seek back to fill in a box size, so the data only ever grows and an overwrite
    // in the middle keeps what follows.
    if (file->data.size() < end) file->data.resize(end);
    std::memcpy(file->data.data() + file->at, buffer, static_cast<std::size_t>(size));
    file->at = static_cast<std::int64_t>(end);
    file->size = std::max<std::int64_t>(file->size, file->at);
    return size;
}

std::int64_t seekClipBytes(void* opaque, std::int64_t offset, int whence) {
    return static_cast<ClipBytes*>(opaque)->seek(offset, whence);
}

struct AvIoFree {
    void operator()(AVIOContext* io) const {
        // libav may have replaced the buffer since it was handed over, so the context's current
        // one is freed, and separately, because freeing the context leaves it behind.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct AvInputFree {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
// Freeing an output context leaves its `pb` alone; that belongs to the AVIOContext's own pointer.
struct AvOutputFree {
    void operator()(AVFormatContext* f) const { avformat_free_context(f); }
};
struct AvCodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct AvFrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct AvPacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// The context keeps the address of `file`, which must outlive it and stay in place. Once the
// context exists it owns the buffer; if creating it fails, the buffer is freed here.
std::unique_ptr<AVIOContext, AvIoFree> clipBytesIo(ClipBytes& file, bool writing) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kClipIoBytes));
    if (!buffer) return nullptr;
    AVIOContext* io = avio_alloc_context(buffer, kClipIoBytes, writing ? 1 : 0, &file, writing ? nullptr : readClipBytes,
                                         writing ? writeClipBytes : nullptr, seekClipBytes);
    if (!io) av_free(buffer);
    return std::unique_ptr<AVIOContext, AvIoFree>(io);
}

// The container's length, else the stream's; nothing when neither is known.
std::optional<double> videoLengthOf(const AVFormatContext& format, const AVStream& stream) {
    // The container counts in units of AV_TIME_BASE, a millionth of a second, so 2500000 is 2.5
    // seconds; the stream counts in its own time base.
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0) return double(format.duration) / AV_TIME_BASE;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && stream.time_base.den > 0)
        return double(stream.duration) * av_q2d(stream.time_base);
    return std::nullopt;
}

// Decodes up to kVideoFramesToCheck frames of the stream; the frames decoded, or -1 when
// the decoder refused the data before giving any.
int decodeFirstFrames(AVFormatContext& format, int streamIndex, AVCodecContext& decoder) {
    std::unique_ptr<AVPacket, AvPacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, AvFrameFree> frame(av_frame_alloc());
    if (!packet || !frame) return -1;
    int frames = 0;
    // Takes out whatever frames are ready. True means the decoder wants more data, is finished or
    // has given enough; false means a real error.
    auto receive = [&] {
        for (;;) {
            const int got = avcodec_receive_frame(&decoder, frame.get());
            if (got < 0) return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
            if (frame->width > 0 && frame->height > 0) ++frames;
            av_frame_unref(frame.get());
            if (frames >= kVideoFramesToCheck) return true;
        }
    };
    for (int read = 0; read < kVideoPacketsRead && frames < kVideoFramesToCheck; ++read) {
        if (av_read_frame(&format, packet.get()) < 0) break;
        if (packet->stream_index == streamIndex) {
            const int sent = avcodec_send_packet(&decoder, packet.get());
            // An error is fatal only before the first frame; after that, damaged data merely
            // limits how many frames are counted.
            if (sent < 0 && sent != AVERROR(EAGAIN) && frames == 0) return -1;
            if (!receive() && frames == 0) return -1;
        }
        // The packet is reused, so its data is let go each round, also for packets of other
        // streams.
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder that the input is over, which releases frames it was holding
    // back. A clip too short to fill its delay would otherwise give none.
    if (frames < kVideoFramesToCheck && avcodec_send_packet(&decoder, nullptr) >= 0) receive();
    return frames;
}

// The stream's frames from the container's index, in time order.
std::vector<VideoFile::Frame> framesOf(AVStream& stream, double seconds) {
    struct Entry {
        std::int64_t time, endByte;
    };
    std::vector<Entry> entries;
    const int count = avformat_index_get_entries_count(&stream);
    for (int i = 0; i < count; ++i)
        if (const AVIndexEntry* entry = avformat_index_get_entry(&stream, i); entry && entry->timestamp != AV_NOPTS_VALUE)
            entries.push_back({entry->timestamp, saturatingAdd(entry->pos, std::int64_t(entry->size))});
    // Index entries need not come in time order, and the end times below are taken from
    // neighbours. Entries with equal times keep the index's order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    std::vector<VideoFile::Frame> frames(entries.size());
    const auto secondsAt = [&](std::size_t i) { return double(entries[i].time - start) * av_q2d(stream.time_base); };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A frame shows until the next one starts; the last one as long as the one before
        // it, not to whatever end the container claims (one that claims more time than its
        // frames fill has nothing to show after them).
        const double end = i + 1 < entries.size() ? secondsAt(i + 1)
                           : i > 0               ? 2 * secondsAt(i) - secondsAt(i - 1)
                                                 : seconds;
        // Frames at 0, 1 and 2 seconds in a 10-second file end at 1, 2 and 2 * 2 - 1 = 3. A lone
        // frame lasts the whole length.
        frames[i] = {std::clamp(end, 0.0, seconds), entries[i].endByte};
    }
    return frames;
}

// Reads from `path` when one is given and otherwise from `pieces`, which must then not be null.
// `reading` may be null; on success it holds its default value.
std::optional<VideoFile> inspectVideo(const VideoFile::Pieces* pieces, std::int64_t totalBytes, const char* path,
                                      VideoFile::Reading* reading) {
    quietLibav();
    ClipBytes file;
    auto fail = [reading, &file](VideoFile::Fault why) -> std::optional<VideoFile> {
        // A missing piece outranks the fault at hand, because any step may have failed only for
        // want of those bytes. The caller can fetch from that offset and try again.
        if (reading) *reading = file.wanted >= 0 ? VideoFile::Reading{VideoFile::Fault::NeedsBytes, file.wanted}
                                                 : VideoFile::Reading{why, -1};
        return std::nullopt;
    };
    if (reading) *reading = {};
    // Declared after `file` and before `format`, so on return the format closes first, then the io
    // goes, then the bytes it reads.
    std::unique_ptr<AVIOContext, AvIoFree> io;
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened) return fail(VideoFile::Fault::NoContainer);
    if (!path) {
        file.pieces = pieces;
        std::int64_t held = 0;
        // The last piece may reach past the stated total: one at 900 with 200 bytes makes the file
        // at least 1100 long.
        if (!pieces->empty()) held = saturatingAdd(pieces->rbegin()->first, std::int64_t(pieces->rbegin()->second.size()));
        file.size = std::max(totalBytes, held);
        io = clipBytesIo(file, false);
        if (!io) {
            avformat_free_context(opened);
            return fail(VideoFile::Fault::NoContainer);
        }
        opened->pb = io.get();
        opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    if (avformat_open_input(&opened, path, nullptr, nullptr) < 0) return fail(VideoFile::Fault::NoContainer);  // freed it
    std::unique_ptr<AVFormatContext, AvInputFree> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return fail(VideoFile::Fault::NoContainer);

    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // A song's cover picture is no video.
    if (index < 0 || (format->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC)) return fail(VideoFile::Fault::NoVideo);
    AVStream& stream = *format->streams[index];
    const auto seconds = videoLengthOf(*format, stream);
    if (!seconds || !std::isfinite(*seconds)) return fail(VideoFile::Fault::NoLength);
    if (!codec) return fail(VideoFile::Fault::DoesNotDecode);

    std::unique_ptr<AVCodecContext, AvCodecFree> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return fail(VideoFile::Fault::DoesNotDecode);
    VideoFile video;
    video.frames = framesOf(stream, *seconds);
    const int frames = decodeFirstFrames(*format, index, *decoder);
    // One decoded frame is enough to pass; `framesDecoded` tells how many of the wanted ones came
    // out.
    if (frames <= 0) return fail(VideoFile::Fault::DoesNotDecode);

    video.seconds = *seconds;
    video.width = decoder->width;
    video.height = decoder->height;
    video.framesDecoded = frames;
    return video;
}

// Encodes a test pattern into memory, then applies the layout `shape` asks for and pads the
// result. Failures while encoding return an empty string. Width and height must be even because
// the colour planes are half as large each way.
std::string makeVideoClip(long long milliseconds, int width, int height, std::size_t padTo, VideoFile::ClipShape shape) {
    quietLibav();
    if (milliseconds <= 0 || width <= 0 || height <= 0 || width % 2 || height % 2) return {};
    AVFormatContext* made = nullptr;
    if (avformat_alloc_output_context2(&made, nullptr, "mp4", nullptr) < 0 || !made) return {};
    std::unique_ptr<AVFormatContext, AvOutputFree> format(made);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? avformat_new_stream(format.get(), nullptr) : nullptr;
    std::unique_ptr<AVCodecContext, AvCodecFree> encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!stream || !encoder) return {};
    // Milliseconds as the clock, one picture a second, and no more than kClipMostPictures
    // (a longer clip holds each picture longer): a clip of minutes stays small.
    const long long spacing = std::max(1000LL, ceilingDivide(milliseconds, kClipMostPictures));
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // With this clock a picture's time stamp is simply its millisecond in the clip.
    encoder->time_base = AVRational{1, 1000};
    encoder->framerate = AVRational{1, 1};
    encoder->gop_size = 10;
    encoder->max_b_frames = 0;
    encoder->bit_rate = 64000;
    // Containers that set this flag keep the codec's headers once in the file's index, so the
    // encoder must hand them over when it opens. This has to come before `avcodec_open2`.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
        return {};
    // This is only a request: writing the header may choose another time base, which is why
    // `drain` rescales each packet.
    stream->time_base = encoder->time_base;

    ClipBytes file;
    auto io = clipBytesIo(file, true);
    if (!io) return {};
    format->pb = io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_write_header(format.get(), nullptr) < 0) return {};

    std::unique_ptr<AVFrame, AvFrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, AvPacketFree> packet(av_packet_alloc());
    if (!frame || !packet) return {};
    frame->format = encoder->pix_fmt;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return {};

    bool ok = true;
    // The seed is the same in every call, so grainy clips do not draw on outside randomness.
    std::uint32_t grain = 1;
    auto drain = [&] {
        for (;;) {
            const int got = avcodec_receive_packet(encoder.get(), packet.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            if (got < 0) {
                ok = false;
                return;
            }
            // Each picture lasts to the next one, the last to the clip's end.
            packet->duration = std::min<std::int64_t>(spacing, milliseconds - packet->pts);
            // The duration has to be set before this, as it is converted together with the time
            // stamps.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Writing takes over the packet's data and leaves it blank for the next round. A
            // failure is remembered in `ok`, which ends the picture loop.
            if (av_interleaved_write_frame(format.get(), packet.get()) < 0) ok = false;
        }
    };
    // A clip of 150000 ms has a spacing of 2500 and gets 60 pictures, the last at 147500; one of
    // 2500 ms gets three, at 0, 1000 and 2000, and the last lasts 500 ms.
    for (long long at = 0; ok && at < milliseconds; at += spacing) {
        // The encoder may still refer to the previous picture's buffer, so the frame gets its own
        // copy if needed before being drawn over.
        if (av_frame_make_writable(frame.get()) < 0) return {};
        const int shift = static_cast<int>(at / spacing % 16) * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t& luma = frame->data[0][y * frame->linesize[0] + x];
                if (shape.grainy) {
                    grain = grain * 1103515245u + 12345u;
                    luma = static_cast<std::uint8_t>(grain >> 16);
                } else {
                    // Stripes 8 pixels wide move 4 pixels per picture. In the second picture
                    // `shift` is 4, so x = 3 gives 7 / 8 = 0 and dark, x = 4 gives 1 and bright.
                    luma = static_cast<std::uint8_t>((x + shift) / 8 % 2 ? 200 : 40);
                }
            }
        // 128 is the neutral value of both colour planes, which leaves the picture grey. Rows are
        // stepped by `linesize` because they may be padded.
        for (int plane : {1, 2})
            for (int y = 0; y < height / 2; ++y) std::memset(frame->data[plane] + y * frame->linesize[plane], 128, std::size_t(width / 2));
        frame->pts = at;
        if (avcodec_send_frame(encoder.get(), frame.get()) < 0) return {};
        drain();
    }
    // A null frame ends the input, and the second `drain` collects the packets the encoder still
    // held. They must be written before the trailer, which completes the movie box.
    if (!ok || avcodec_send_frame(encoder.get(), nullptr) < 0) return {};
    drain();
    if (!ok || av_write_trailer(format.get()) < 0) return {};
    // The io buffers its writes, so the last bytes reach `file.data` only with this flush, before
    // the string is moved out.
    avio_flush(io.get());

    std::string clip = std::move(file.data);
    // Spreading comes before moving the index, since it needs the movie box last. A spread clip is
    // already `padTo` bytes long and gets no free box; if spreading is refused, the packed clip is
    // kept.
    if (shape.spread)
        if (std::string spread = clip::spreadFrames(clip, padTo); !spread.empty()) clip = std::move(spread);
    if (shape.indexFirst) clip = clip::indexFirst(clip);
    // A free box after the movie: the file's size without changing what plays.
    if (padTo >= clip.size() + 8) {
        // The box's size includes its 8-byte header: padding 5000 bytes to 6000 writes a size of
        // 1000, the type and 992 zeros.
        const std::size_t box = padTo - clip.size();
        if (box <= 0xffffffffu) {
            for (int shift = 24; shift >= 0; shift -= 8) clip.push_back(static_cast<char>((box >> shift) & 0xff));
            clip += "free";
            clip.resize(padTo, '\0');
        }
    }
    return clip;
}

}  // namespace
}  // namespace hv

// C linkage gives the function a plain name that can be looked up in a loaded module. The table is
// the way to the two functions, which are local to this source, and it lasts as long as the module
// stays loaded.
extern "C" const hv::VideoCodec* hv_video_codec() {
    static const hv::VideoCodec codec{hv::inspectVideo, hv::makeVideoClip};
    return &codec;
}
