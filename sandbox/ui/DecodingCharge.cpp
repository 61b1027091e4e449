#include "sandbox/ui/DecodingCharge.h"

#include <time.h>

#include <algorithm>

#include "platform/media/JpegDecoder.h"
#include "platform/ui/Image.h"

namespace hv::sandbox {

namespace {

// Charged ahead, per JPEG pass and per PNG decoded byte (three to a pixel): a smooth
// picture's cost on the optimised server; what a picture takes beyond it is settled after
// (bench_picture_decoding shows both against the time spent).
constexpr double kSecondsPerPixelPass = 5e-9;
constexpr double kSecondsPerPngByte = 12e-9;

}  // namespace

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::string decodedTypeOf(const std::string& bytes) {
    return bytes.starts_with("\xff\xd8") ? "image/jpeg" : bytes.starts_with("\x89PNG") ? "image/png" : "";
}

double decodingChargeOf(const std::string& bytes) {
    const std::string type = decodedTypeOf(bytes);
    if (type.empty()) return 0;
    const Size size = Image::pixelSizeOfData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (size.width <= 0 || size.height <= 0) return 0;
    const double pixels = size.width * size.height;
    if (type == "image/png") return pixels * 3 * kSecondsPerPngByte;
    // A scan's data never holds its start marker (a 0xFF there is followed by 0 or a restart
    // number), so each one counts a scan; the decoder stops at the first past its cap.
    int scans = 0;
    for (std::size_t at = bytes.find("\xff\xda"); at != std::string::npos && scans <= JpegDecoder::kMostScans;
         at = bytes.find("\xff\xda", at + 2))
        ++scans;
    return std::min(pixels * std::max(scans, 1) * kSecondsPerPixelPass, JpegDecoder::kBudgetSeconds);
}

}  // namespace hv::sandbox
