#pragma once
#include <cstdint>
#include <string>

#include "platform/media/VideoFile.h"

namespace hv::test {

// A real clip that runs `milliseconds`, as a downloaded chapter holds.
inline std::string sampleMovie(std::uint32_t milliseconds) { return VideoFile::makeClip(milliseconds); }

}  // namespace hv::test
