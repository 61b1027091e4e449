#pragma once
#include <optional>
#include <string_view>

#include "platform/media/Mp3Audio.h"

namespace hv::sandbox {

// An uploaded MP3 the server keeps and answers a length for: its frames (after an ID3v2
// tag, before an ID3v1 tag) and nothing else, all of one stream and all read by the
// decoder, with a summary frame, if any, that counts them. A file with other bytes among
// or after its frames (another tag, a cut frame, a gap with more frames behind it) plays
// on a phone for another length than its frames say, so it is refused, as is a summary
// frame that claims other frames than the file holds.
struct FramesOnlyMp3 {
    static std::optional<Mp3Audio> inspect(std::string_view bytes);
    // The bytes of the ID3v2 tag (and its footer) before the frames; 0 without one.
    static std::size_t leadingTagBytes(std::string_view bytes);
};

}  // namespace hv::sandbox
