#pragma once
#include <string>
#include <vector>

#include "platform/draw/ImagePixels.h"
#include "platform/foundation/Json.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {

// A vote paper as the server sends it; the fixed test clock stands at 2026-01-01
// 08:00 on the campus clock.
inline Json votePaper(const std::string& paperNo, const std::string& start = "2025-12-20T00:00:00",
                      const std::string& end = "2026-01-10T00:00:00") {
    return Json{{"paperNo", paperNo},           {"paperTitle", "食堂新菜評選"}, {"target", "選出下月上架的新菜。"},
                {"isRealName", "Y"},            {"valueDesc", "評選"},         {"ownerDept", "D100"},
                {"deptdesc", "工會辦公室"},     {"attendance", "8"},           {"maxVoteNum", 2},
                {"startDate", start},           {"endDate", end},              {"imageUrl", ""}};
}

inline Json voteItem(long long id, const std::string& text, const std::string& desc = "",
                     const std::string& isImage = "N", const std::string& isLink = "N", const std::string& link = "") {
    Json item{{"paperBodyId", id}, {"questionDesc", text}, {"answerADesc", desc}, {"isAnswerImg", isImage},
              {"isAnswerLink", isLink}, {"qustionTyp", "1"}};
    if (!link.empty()) item["answerAUrl"] = link;
    return item;
}

// A real picture of `width` x `height` pixels, as PNG bytes.
inline std::string pngBytes(int width, int height) {
    ImagePixels pixels{width, height, std::vector<std::uint32_t>(std::size_t(width * height), 0xff3366ccu)};
    auto data = pixels.pngData();
    return std::string(data.begin(), data.end());
}

// The requests the app sent whose path contains `part`.
inline std::vector<RecordedRequest> sentContaining(const FakeServer& server, const std::string& part) {
    std::vector<RecordedRequest> out;
    for (const auto& r : server.requests())
        if (r.path.find(part) != std::string::npos) out.push_back(r);
    return out;
}

}  // namespace hv::test
