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

// A questionnaire as the server lists it.
inline Json questionnaire(const std::string& paperNo, const std::string& realName, const std::string& start = "2025-12-20T00:00:00",
                   const std::string& end = "2026-01-10T00:00:00") {
    Json paper = votePaper(paperNo, start, end);
    paper["isRealName"] = realName;
    paper["paperTitle"] = "食堂滿意度調查";
    paper["valueDesc"] = "滿意度";
    paper["attendance"] = "4";
    return paper;
}

// A paper of an identity picker, an identity tick list, a single choice with its
// Other option between two others, and a short answer.
inline Json fullPaper(const std::string& realName) {
    Json paper = questionnaire("Q1", realName);
    paper["targetEmpProps"] = Json::parse(R"([
        {"targetEmpPropId": 31, "itemNo": 1, "fieldTyp": "1", "propName": "廠區",
         "empProperities": [{"propertyValue": "F01", "propertyDesc": "一廠區"}, {"propertyValue": "F02", "propertyDesc": "二廠區"}]},
        {"targetEmpPropId": 32, "itemNo": 2, "fieldTyp": "2", "propName": "年齡段",
         "empProperities": [{"propertyValue": "A1", "propertyDesc": "25歲以下"}, {"propertyValue": "A2", "propertyDesc": "25歲以上"}]}])");
    paper["paperBodies"] = Json::parse(R"([
        {"paperBodyId": 301, "itemNo": 1, "qustionTyp": "1", "questionDesc": "常去哪個食堂",
         "answerADesc": "一食堂", "answerBDesc": "其它^", "answerCDesc": "二食堂"},
        {"paperBodyId": 302, "itemNo": 2, "qustionTyp": "3", "questionDesc": "建議"}])");
    return paper;
}

// A real picture of `width` x `height` pixels, as PNG bytes.
inline std::string pngBytes(int width, int height) {
    ImagePixels pixels{width, height, std::vector<std::uint32_t>(std::size_t(width * height), 0xff3366ccu)};
    auto data = pixels.pngData();
    return std::string(data.begin(), data.end());
}

// The requests the app sent whose path contains `part`.
inline RecordedRequests sentContaining(const FakeServer& server, const std::string& part) {
    RecordedRequests out("a path holding " + part);
    for (const auto& r : server.requests())
        if (r.path.find(part) != std::string::npos) out.push_back(r);
    return out;
}

}  // namespace hv::test
