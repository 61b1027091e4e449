#pragma once
#include <string>

namespace hv::sandbox {

// The type the bytes would be decoded as, from their start ("image/jpeg", "image/png"):
// empty when they are no picture the server decodes.
std::string decodedTypeOf(const std::string& bytes);

// What decoding the bytes is charged, in processor seconds, read from their header before
// any pixel is made, at rates no build of the server decodes faster than by much: a JPEG
// a pass over its pixels for each scan it declares (each scan repeats the pass), up to the
// decoder's own budget for a picture, where it stops; a PNG by the bytes it decodes to
// (its data is inflated, unfiltered and turned into the pixels' bytes, all in proportion
// to them). Nothing for bytes that are no such picture or tell no size.
double decodingChargeOf(const std::string& bytes);

// The processor time this thread has spent so far, in seconds: a decode's cost is the
// difference across it.
double threadSeconds();

// What a decode charged `estimate` ahead and measured `spent` costs in the end: the header
// cannot tell a picture's content (noise decodes several times slower than a smooth
// photo of its size), so what a decode took beyond its charge is charged after it.
inline double settledDecodingCharge(double estimate, double spent) { return spent > estimate ? spent : estimate; }

}  // namespace hv::sandbox
