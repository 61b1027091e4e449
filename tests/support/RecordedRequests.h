#pragma once
#include <cstddef>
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
    Json body;           // its JSON body, null when it had none
    Json form;           // its form and query fields
    std::size_t files = 0;
};

// The source tree: HV_TEST_SOURCE, else the one this header lies in.
inline std::filesystem::path sourceFolder() {
    if (const char* source = std::getenv("HV_TEST_SOURCE"); source && *source) return source;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::vector<RecordedRequest> recordedRequests() {
    std::vector<RecordedRequest> recorded;
    std::ifstream in(sourceFolder() / "tests/sandbox/data/walkthrough-requests.jsonl");
    for (std::string line; std::getline(in, line);) {
        const Json j = parseJson(line).value_or(Json());
        if (!j.is_object()) continue;
        recorded.push_back({jsonText(j, "path"), j.value("write", false), jsonText(j, "userNo"), jsonText(j, "day"),
                            j.value("body", Json()), j.value("form", Json::object()),
                            static_cast<std::size_t>(jsonInt(j, "files"))});
    }
    return recorded;
}

}  // namespace hv::test
