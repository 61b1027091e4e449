#pragma once
#include <cstddef>
#include <string>

// Where a made MP4 clip keeps its boxes and frames. The muxer writes a clip as recorded:
// its type, its frames packed together, then its movie box (the index). These change only
// the layout, never what plays; each gives nothing when the clip is not laid out so.
namespace hv::clip {

// The movie box moved before the frames (a file made for streaming).
std::string indexFirst(const std::string& clip);

// The clip grown to `fileBytes` with its frames spread through the file, each at the end
// of an even share of it, as a recording of that size holds them: the first bytes of a
// stream then play only its first seconds. One chunk per frame, so that the gaps between
// the frames are nobody's bytes.
std::string spreadFrames(const std::string& clip, std::size_t fileBytes);

}  // namespace hv::clip
