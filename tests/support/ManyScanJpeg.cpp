/*
 * Builds progressive JPEGs with a chosen number of scans by handing libjpeg an explicit scan
 * script and encoding one flat grey picture in memory. The public functions share that path:
 * scanScript lists the scans, encoded owns the buffers, and encodeInto drives the library. Two of
 * them then edit the finished bytes around the last scan header. Failures come back as an empty
 * string.
 */
#include "tests/support/ManyScanJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace hv::test {

namespace {

// The library sees only `base`; it must stay the first member, because encoderFailed casts that
// pointer back to the whole struct.
struct EncoderFailure {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void encoderFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<EncoderFailure*>(info->err)->jump, 1); }

// The highest successive-approximation bit an 8-bit encoder takes.
constexpr int kHighestBit = 10;

// Stops early at the requested count, or runs out after 1 + 3 * 63 * 11 = 2080 scans.
std::vector<jpeg_scan_info> scanScript(int scans) {
    std::vector<jpeg_scan_info> script;
    jpeg_scan_info dc{};
    dc.comps_in_scan = 3;
    for (int c = 0; c < 3; ++c) dc.component_index[c] = c;
    script.push_back(dc);
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k <= 63; ++k)
            for (int bit = kHighestBit; bit >= 0; --bit) {
                if (static_cast<int>(script.size()) >= scans) return script;
                jpeg_scan_info ac{};
                ac.comps_in_scan = 1;
                ac.component_index[0] = c;
                ac.Ss = ac.Se = k;
                // A coefficient's first scan has Ah 0; each later one names the bit sent before
                // it, so bit 9 goes out as Ah 10, Al 9.
                ac.Ah = bit == kHighestBit ? 0 : bit + 1;
                ac.Al = bit;
                script.push_back(ac);
            }
    return script;
}

// Only plain data lives across the jump.
bool encodeInto(int width, int height, const jpeg_scan_info* script, int scans, const unsigned char* row,
                unsigned char** out, unsigned long* size) {
    jpeg_compress_struct info{};
    EncoderFailure failure{};
    info.err = jpeg_std_error(&failure.base);
    failure.base.error_exit = encoderFailed;
    // libjpeg requires error_exit not to return, so errors land here. The jump runs no
    // destructors, which is why the vectors live in the caller.
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.optimize_coding = TRUE;
    // Set after jpeg_set_defaults, which clears any scan script.
    info.scan_info = script;
    info.num_scans = scans;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* line = const_cast<JSAMPROW>(row);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

std::string encoded(int width, int height, const std::vector<jpeg_scan_info>& script) {
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 0x80);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok =
        encodeInto(width, height, script.data(), static_cast<int>(script.size()), row.data(), &buffer, &size);
    std::string out = ok && buffer ? std::string(reinterpret_cast<char*>(buffer), size) : std::string();
    std::free(buffer);
    return out;
}

// Where the last scan's header starts: its start-of-scan marker.
std::size_t lastScanHeader(const std::string& jpeg) { return jpeg.rfind("\xFF\xDA"); }

}  // namespace

std::string manyScanJpeg(int width, int height, int scans) {
    const auto script = scanScript(scans);
    // Catches both too many scans and a count below one, since the script holds at least the DC
    // scan.
    if (static_cast<int>(script.size()) != scans) return {};
    return encoded(width, height, script);
}

std::string manyScanJpegSpoiledInLastScan(int width, int height, int scans) {
    std::string jpeg = manyScanJpeg(width, height, scans);
    // Entropy-coded data follows an 0xFF byte with a zero, so the backward search cannot stop
    // inside it.
    const std::size_t sos = lastScanHeader(jpeg);
    if (jpeg.empty() || sos == std::string::npos) return {};
    // Marker, length, component count, one component's two bytes: then Ss and Se.
    const std::size_t ss = sos + 2 + 2 + 1 + 2 * static_cast<unsigned char>(jpeg[sos + 4]);
    jpeg[ss] = 9;
    jpeg[ss + 1] = 2;
    return jpeg;
}

std::string jpegWithRepeatedLastScan() {
    // The bands of one component refined to its last bit: the last scan refines bit 0.
    const std::string jpeg = manyScanJpeg(64, 48, 1 + kHighestBit + 1);
    const std::size_t sos = lastScanHeader(jpeg), end = jpeg.rfind("\xFF\xD9");
    if (jpeg.empty() || sos == std::string::npos || end == std::string::npos || end < sos) return {};
    // The copy runs from the last scan header up to the end-of-image marker, which stays last.
    return jpeg.substr(0, end) + jpeg.substr(sos, end - sos) + jpeg.substr(end);
}

}  // namespace hv::test
