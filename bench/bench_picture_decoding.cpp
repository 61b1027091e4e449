// What a picture costs the one decoder: a camera's photo, the most scans it takes, and a
// hostile file of 4032 x 6048 pixels in 2,000 scans (about 170 KB), which it refuses at
// the first scan past its cap. Without the cap each scan is a pass over every pixel: the
// hostile file cost the server over 20 seconds. Its refusal should cost a fraction of a
// second, about what the camera's photo does.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/media/ImageEncoding.h"
#include "platform/media/JpegDecoder.h"
#include "tests/support/ManyScanJpeg.h"

namespace {

const std::string& cameraPhoto() {
    static const std::string jpeg = [] {
        hv::RgbPixels pixels{4032, 3024, std::string(std::size_t(4032) * 3024 * 3, '\x80')};
        for (std::size_t i = 0; i < pixels.rgb.size(); ++i) pixels.rgb[i] = static_cast<char>(i * 7 % 251);
        return hv::encodeJpeg(pixels, 90).value_or(std::string());
    }();
    return jpeg;
}

// Made once: 2,000 scans of this size take the encoder several seconds.
const std::string& hostilePicture() {
    static const std::string jpeg = hv::test::manyScanJpeg(4032, 6048, 2000);
    return jpeg;
}

const std::string& mostScansTaken() {
    static const std::string jpeg = hv::test::manyScanJpeg(4032, 6048, hv::JpegDecoder::kMostScans);
    return jpeg;
}

void decode(benchmark::State& state, const std::string& jpeg, bool decodes) {
    if (jpeg.empty()) return state.SkipWithError("the picture could not be made");
    hv::JpegWork work;
    for (auto _ : state) {
        auto pixels = hv::decodePicture(jpeg, {}, &work);
        if (pixels.has_value() != decodes) return state.SkipWithError("decoded otherwise than expected");
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["scans"] = work.scans;
    state.counters["bytes"] = double(jpeg.size());
}

void DecodeCameraPhoto(benchmark::State& state) { decode(state, cameraPhoto(), true); }
void DecodeMostScansTaken(benchmark::State& state) { decode(state, mostScansTaken(), true); }
void RefuseTwoThousandScans(benchmark::State& state) { decode(state, hostilePicture(), false); }

BENCHMARK(DecodeCameraPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeMostScansTaken)->Unit(benchmark::kMillisecond);
BENCHMARK(RefuseTwoThousandScans)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
