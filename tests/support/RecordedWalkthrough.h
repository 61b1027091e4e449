#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::test {

// The requests the walk-throughs send, as hv's in-process sandbox took them down
// (HV_RECORD_REQUESTS; tests/sandbox/data/record-walkthrough-requests.sh records them
// again): one JSON object a line.
struct RecordedRequest {
    std::string path;  // "vlhb/..."
    bool write = false;
    std::string userNo;  // empty: no login
    std::string day;     // the campus day it was sent on, "yyyy-MM-dd"
    hv::Json body;       // its JSON body, null when it had none
    hv::Json form;       // its form and query fields
    std::size_t files = 0;
};

inline std::filesystem::path testSourceFolder() {
    if (const char* source = std::getenv("HV_TEST_SOURCE"); source && *source) return source;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::vector<RecordedRequest> recordedWalkthroughRequests() {
    std::vector<RecordedRequest> recorded;
    std::ifstream in(testSourceFolder() / "tests/sandbox/data/walkthrough-requests.jsonl");
    for (std::string line; std::getline(in, line);) {
        const hv::Json j = hv::parseJson(line).value_or(hv::Json());
        if (!j.is_object()) continue;
        recorded.push_back({hv::jsonText(j, "path"), j.value("write", false), hv::jsonText(j, "userNo"),
                            hv::jsonText(j, "day"), j.value("body", hv::Json()), j.value("form", hv::Json::object()),
                            static_cast<std::size_t>(hv::jsonInt(j, "files"))});
    }
    return recorded;
}

}  // namespace hv::test
