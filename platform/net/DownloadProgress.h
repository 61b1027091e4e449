#pragma once
#include <cstdint>
#include <string>

namespace hv {

// How far a download has come, as reported on the main loop while its body arrives.
struct DownloadProgress {
    std::int64_t written = 0;    // bytes of the file so far, a part kept from before included
    std::int64_t expected = -1;  // the whole file's length; -1 when the server does not give it
    long status = 0;             // the answer's HTTP status
    std::string validator;       // the server's ETag of the file, else its Last-Modified; "" for none
};

}  // namespace hv
