// What a picture costs the one decoder: a camera's photo, the most scans it takes, and a
// hostile file of 4032 x 6048 pixels in 2,000 scans (about 170 KB), which it refuses at
// the first scan past its cap. Without the cap each scan is a pass over every pixel: the
// hostile file cost the server over 20 seconds. Its refusal should cost a fraction of a
// second, about what the camera's photo does.
//
// It also holds the server's charge for a decode against the processor time the decode
// takes: within twice it either way, for JPEG and PNG alike, or the program fails (the
// ledger's minute an hour means what it says only if so). The charge is made ahead from
// the header (decodingChargeOf, shown as estimate_per_cpu: a noisy picture decodes several
// times slower than a smooth one of its size) and settled after the decode by what it
// took (settledDecodingCharge).
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/media/ImageEncoding.h"
#include "platform/media/JpegDecoder.h"
#include "sandbox/ui/DecodingCharge.h"
#include "tests/support/ManyScanJpeg.h"

namespace {

// A photo's pixels: as little alike from one to the next as a camera's, or all alike.
hv::RgbPixels pixelsOf(int width, int height, bool noisy) {
    hv::RgbPixels pixels{width, height, std::string(std::size_t(width) * height * 3, '\x80')};
    if (noisy)
        for (std::size_t i = 0; i < pixels.rgb.size(); ++i) pixels.rgb[i] = static_cast<char>(i * 7 % 251);
    return pixels;
}

std::string pngOf(const hv::RgbPixels& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.rgb.data(), 0, nullptr)) return {};
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.rgb.data(), 0, nullptr)) return {};
    png.resize(size);
    return png;
}

bool chargesHeld = true;

// Decodes the picture and sets the charge against the processor time each decode took.
void charge(benchmark::State& state, const std::string& picture) {
    if (picture.empty()) return state.SkipWithError("the picture could not be made");
    // Each decode's charge against the time it took, as the server measures both (the
    // benchmark's own CPU column is the time measured apart).
    const double estimate = hv::sandbox::decodingChargeOf(picture);
    double charged = 0, spent = 0;
    for (auto _ : state) {
        const double start = hv::sandbox::threadSeconds();
        auto pixels = hv::decodePicture(picture, {.longestSide = 2 * 4032, .mostPixels = 2.0 * 4032 * 3024});
        const double took = hv::sandbox::threadSeconds() - start;
        charged += hv::sandbox::settledDecodingCharge(estimate, took);
        spent += took;
        if (!pixels) return state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(pixels);
    }
    const double iterations = double(state.iterations());
    const double ratio = charged / spent;
    state.counters["cpu_ms"] = spent / iterations * 1e3;
    state.counters["charged_ms"] = charged / iterations * 1e3;
    state.counters["estimate_per_cpu"] = estimate * iterations / spent;
    state.counters["charge_per_cpu"] = ratio;
    if (ratio < 0.5 || ratio > 2) chargesHeld = false;
}

const std::string& picture(const char* kind) {
    static std::map<std::string, std::string> made;
    auto it = made.find(kind);
    if (it != made.end()) return it->second;
    const std::string which = kind;
    std::string bytes;
    if (which == "jpeg photo") bytes = hv::encodeJpeg(pixelsOf(4032, 3024, true), 90).value_or("");
    if (which == "jpeg two sides") bytes = hv::encodeJpeg(pixelsOf(4032, 6048, true), 90).value_or("");
    if (which == "png photo") bytes = pngOf(pixelsOf(4032, 3024, true));
    if (which == "png wide noisy") bytes = pngOf(pixelsOf(8064, 3024, true));
    if (which == "png wide flat") bytes = pngOf(pixelsOf(8064, 3024, false));
    return made.emplace(kind, std::move(bytes)).first->second;
}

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

void ChargeJpegPhoto(benchmark::State& state) { charge(state, picture("jpeg photo")); }
void ChargeJpegTwoSides(benchmark::State& state) { charge(state, picture("jpeg two sides")); }
void ChargePngPhoto(benchmark::State& state) { charge(state, picture("png photo")); }
void ChargePngWideNoisy(benchmark::State& state) { charge(state, picture("png wide noisy")); }
void ChargePngWideFlat(benchmark::State& state) { charge(state, picture("png wide flat")); }

BENCHMARK(ChargeJpegPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(ChargeJpegTwoSides)->Unit(benchmark::kMillisecond);
BENCHMARK(ChargePngPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(ChargePngWideNoisy)->Unit(benchmark::kMillisecond);
BENCHMARK(ChargePngWideFlat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!chargesHeld) std::printf("a decode's charge is more than twice off the time it took\n");
    return chargesHeld ? 0 : 1;
}
