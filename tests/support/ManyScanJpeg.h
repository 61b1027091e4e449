#pragma once
#include <string>

namespace hv::test {

// A progressive JPEG of one flat colour, width x height, in exactly `scans` scans (at
// least one): a DC scan, then refinement scans of one AC coefficient of one component
// at a time, each a valid step of its progression. Each scan adds a few bytes and makes
// a decoder pass over the whole picture again, so a 4032 x 6048 picture in 2,000 scans
// is about 130 KB. Empty when the encoder refuses (more scans than a valid script has).
std::string manyScanJpeg(int width, int height, int scans);

// The same picture with its last scan spoiled: the scan's header asks for a band that
// ends before it starts, which the decoder refuses only once it gets there.
std::string manyScanJpegSpoiledInLastScan(int width, int height, int scans);

// A small progressive picture whose last scan is sent twice: a refinement of bits the
// first one already refined, a bogus progression.
std::string jpegWithRepeatedLastScan();

}  // namespace hv::test
