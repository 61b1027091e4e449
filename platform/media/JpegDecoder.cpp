#include "platform/media/JpegDecoder.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace hv {

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The decoder's state, its error handler and its progress watch for one decode: plain
// data only, as it lives across the jump out of the library. It belongs to the caller of
// the function that sets the jump, so what is read after the jump (the scans read, the
// state to destroy) is never a local of that function changed since: those may hold any
// value after a jump, and an optimised build does read stale ones.
struct DecodeGuard {
    jpeg_error_mgr errors;  // first: the library's handlers find the guard through it
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    JpegWork::Stop stop;
    double startSeconds, budgetSeconds;
    jpeg_decompress_struct info;
};

DecodeGuard* guardOf(j_common_ptr info) { return reinterpret_cast<DecodeGuard*>(info->err); }

[[noreturn]] void stopDecoding(j_common_ptr info, JpegWork::Stop stop) {
    DecodeGuard* guard = guardOf(info);
    if (guard->stop == JpegWork::Stop::none) guard->stop = stop;
    std::longjmp(guard->jump, 1);
}

[[noreturn]] void decodingFailed(j_common_ptr info) { stopDecoding(info, JpegWork::Stop::damaged); }

// Warnings (level -1) about the data are errors; those about metadata that leaves the
// pixels alone, and a few junk bytes before a marker (which some cameras write and
// cost nothing to skip), are not. Trace messages are dropped.
void warningsFail(j_common_ptr info, int level) {
    if (level >= 0) return;
    switch (info->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
    case JWRN_EXTRANEOUS_DATA:
        return;
    default:
        stopDecoding(info, JpegWork::Stop::damaged);
    }
}

// Called before every row of every scan the decoder reads, and every row it puts out.
void watchProgress(j_common_ptr info) {
    auto* decoding = reinterpret_cast<j_decompress_ptr>(info);
    DecodeGuard* guard = guardOf(info);
    if (decoding->input_scan_number > JpegDecoder::kMostScans) stopDecoding(info, JpegWork::Stop::tooManyScans);
    if (threadSeconds() - guard->startSeconds >= guard->budgetSeconds) stopDecoding(info, JpegWork::Stop::overBudget);
}

// The scans a file declares, counted up to one past `most`: its start-of-scan markers,
// found by walking its segments and skipping each scan's coded data to the next marker.
// A file that declares more scans than the decoder takes is refused before any of them
// costs a pass over the picture. What the walk cannot read is left to the decoder.
int declaredScans(const unsigned char* bytes, std::size_t size, int most) {
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 0;
    const unsigned char* const end = bytes + size;
    // The next 0xFF from `p`: a marker, a fill byte, or in coded data a stuffed byte.
    auto nextFF = [end](const unsigned char* p) {
        const void* found = p < end ? std::memchr(p, 0xFF, std::size_t(end - p)) : nullptr;
        return found ? static_cast<const unsigned char*>(found) : end;
    };
    int scans = 0;
    const unsigned char* p = bytes + 2;
    for (p = nextFF(p); p + 1 < end; p = nextFF(p)) {
        const unsigned char marker = p[1];
        if (marker == 0xFF) {  // a fill byte before a marker
            ++p;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no segment of its own
            p += 2;
            continue;
        }
        if (marker == 0xD9 || p + 3 >= end) break;  // the image's end
        const std::size_t length = std::size_t(p[2]) << 8 | p[3];
        if (length < 2) break;
        p += 2 + std::min(length, std::size_t(end - p) - 2);
        if (marker != 0xDA) continue;
        if (++scans > most) break;
        // The scan's coded data runs to the first 0xFF that is neither a stuffed byte nor
        // a restart marker.
        for (p = nextFF(p); p + 1 < end && (p[1] == 0x00 || (p[1] >= 0xD0 && p[1] <= 0xD7)); p = nextFF(p + 2)) {
        }
    }
    return scans;
}

unsigned char* destinationOf(const JpegDecoder::Destination& destination, int width, int height) noexcept {
    try {
        return destination(width, height);
    } catch (...) {
        return nullptr;  // too big for this device: refused, the app goes on
    }
}

// Only plain data lives across the jump, all of it the caller's: the guard holds the
// decoder's state, the destination the pixels.
void decodeGuarded(const unsigned char* bytes, std::size_t size, JpegDecoder::Layout layout,
                   const JpegDecoder::Destination& destination, DecodeGuard& guard, JpegWork& work) {
    jpeg_decompress_struct& info = guard.info;
    info.err = jpeg_std_error(&guard.errors);
    guard.errors.error_exit = decodingFailed;
    guard.errors.emit_message = warningsFail;
    guard.progress.progress_monitor = watchProgress;
    if (setjmp(guard.jump)) {
        work.scans = info.input_scan_number;
        work.stop = guard.stop;
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    info.progress = &guard.progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = layout == JpegDecoder::Layout::rgb ? JCS_RGB : JCS_EXT_BGRA;
    // The size asked for is the one the decoder itself read: what it puts out.
    jpeg_calc_output_dimensions(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    unsigned char* pixels = destinationOf(destination, width, height);
    if (!pixels) stopDecoding(reinterpret_cast<j_common_ptr>(&info), JpegWork::Stop::refused);
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t(width) * (layout == JpegDecoder::Layout::rgb ? 3 : 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + std::size_t(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    work.scans = info.input_scan_number;
    jpeg_destroy_decompress(&info);
}

}  // namespace

JpegWork JpegDecoder::decode(const unsigned char* bytes, std::size_t size, Layout layout,
                             const Destination& destination, double budgetSeconds) {
    DecodeGuard guard{};
    guard.stop = JpegWork::Stop::none;
    guard.budgetSeconds = budgetSeconds;
    guard.startSeconds = threadSeconds();
    JpegWork work;
    if (declaredScans(bytes, size, kMostScans) > kMostScans) {
        work.stop = JpegWork::Stop::tooManyScans;
        work.scans = kMostScans + 1;
        return work;
    }
    decodeGuarded(bytes, size, layout, destination, guard, work);
    return work;
}

}  // namespace hv
