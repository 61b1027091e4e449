#pragma once
#include <cstddef>
#include <functional>

namespace hv {

// How far one JPEG decode went, and why it stopped short if it did.
struct JpegWork {
    enum class Stop {
        none,          // decoded in full
        damaged,       // an error of the data, or a warning (bad progression, corrupt or cut-off data)
        refused,       // the caller took no pixels of the size the header gave
        tooManyScans,  // more scans than JpegDecoder::kMostScans
        overBudget,    // more processor time than the decode's budget
    };
    Stop stop = Stop::none;
    // The scans the decoder began: where it stopped, for a file it stopped in.
    int scans = 0;
};

// The one JPEG decoder of the platform: the app's pictures and the stand-in server's
// uploads are decoded here alike. A file's work is bounded before its pixels are made:
// a progressive file repeats its passes over every pixel once per scan, so a few bytes
// a scan buy a full pass each; the decoder stops at the first scan past kMostScans,
// takes every warning about the data as an error (a bogus progression, corrupt or
// missing data), and stops past a budget of processor time.
class JpegDecoder {
public:
    // A camera's photo has one scan; a progressive encoder writes about ten, one that
    // searches for the smallest file not twenty. Each scan costs a pass over the picture:
    // at 24 megapixels some 15 ms, so refusing at the 33rd costs half a second at most.
    static constexpr int kMostScans = 32;
    // Processor seconds for one picture: a 24-megapixel photo decodes in a fraction of it.
    static constexpr double kBudgetSeconds = 2.0;

    enum class Layout {
        rgb,   // three bytes a pixel
        bgra,  // four bytes a pixel, alpha left as it was
    };
    // Given the size the decoder itself read from the header, where the pixels go:
    // width x height pixels in `Layout`, rows packed; null takes none.
    using Destination = std::function<unsigned char*(int width, int height)>;

    static JpegWork decode(const unsigned char* bytes, std::size_t size, Layout layout, const Destination& destination,
                           double budgetSeconds = kBudgetSeconds);
};

}  // namespace hv
