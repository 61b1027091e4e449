#pragma once
#include <cstddef>

namespace hv::sandbox {

class Sandbox;
struct Answer;
struct Request;

// The employee's one head image, whichever page uploads it (the personal data pages or
// the learner profile): the "fileInfo" part must be a PNG of at most `kMaxBytes`; it is
// kept under "portrait/<employee>.png", served from the download folder, and the path
// goes into the employee's user record. The asker is the token's employee, whatever
// file name came with the picture.
struct HeadImageUpload {
    static constexpr std::size_t kMaxBytes = 512 * 1024;
    static Answer take(Sandbox& sandbox, const Request& request);
};

}  // namespace hv::sandbox
