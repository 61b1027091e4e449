/*
 * Sets up the learning side of the fake server. List operations are answered with the slice that a
 * request's page and limit pick from a fixed set of rows, other operations with one fixed body.
 * The row builders number their fields alike, so a test can tell rows apart by name or number.
 */
#include "tests/learning/LearningFixture.h"

#include "learning/LearningBoard.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

namespace hv::test {

std::pair<long long, long long> LearningFixture::pageOf(const RecordedRequest& request) {
    // The query is tried first and the JSON body second, so GET and POST lists share one reader. A
    // number found in neither comes back as -1.
    auto number = [&](const char* key) -> long long {
        if (auto it = request.query.find(key); it != request.query.end()) return std::stoll(it->second);
        if (auto body = request.json(); body && body->contains(key)) return (*body)[key].get<long long>();
        return -1;
    };
    return {number("page"), number("limit")};
}

void LearningFixture::answerCourseware(const std::string& operation, std::vector<Json> rows,
                                       const std::string& method) {
    // The handler keeps its own copy of the rows, so it stays valid after this call and later
    // changes to the caller's vector don't reach it.
    server().answer(method, actionPath(operation), [rows](const RecordedRequest& request) {
        auto [page, limit] = pageOf(request);
        Json list = Json::array();
        // With 12 rows, page 2 at limit 10 gives indexes 10 and 11. A missing page counts as -1
        // and makes the start negative at limit 10, where the first check stops the loop and the
        // list stays empty.
        for (long long i = (page - 1) * limit; i >= 0 && i < page * limit && i < (long long)rows.size(); ++i)
            list.push_back(rows[std::size_t(i)]);
        return FakeResponse{200, Json{{"total", rows.size()}, {"coursewareList", list}}.dump()};
    });
}

void LearningFixture::answerAction(const std::string& operation, const Json& body, const std::string& method,
                                   int status) {
    server().answer(method, actionPath(operation), status, body);
}

Json LearningFixture::courseware(int n, const std::string& createDate) {
    return Json{{"coursewareNo", "KJ" + std::to_string(n)},
                {"coursewareName", "課件" + std::to_string(n)},
                {"coursewareDesc", "簡介" + std::to_string(n)},
                {"avgGradeNum", 3.5},
                {"totalClickNum", 10 + n},
                {"createDate", createDate}};
}

// Numbers start at 1, so the row at index 0 is KJ1.
std::vector<Json> LearningFixture::coursewareRows(int count) {
    std::vector<Json> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(courseware(i));
    return rows;
}

void LearningFixture::recordDetailPages() {
    // Takes over the name under which the app looks up its detail page. The factory writes to
    // openedDetails through this, so it may only be used while the fixture lives.
    Storyboard::registerController(LearningBoard::kStoryboard, LearningBoard::kDetail,
                                   Storyboard::ValuesFactory([this](const Json& values) -> ViewControllerPtr {
                                       openedDetails.push_back(jsonText(values, "coursewareNo"));
                                       auto page = std::make_shared<ViewController>();
                                       page->setTitle("課件詳情");
                                       return page;
                                   }));
}

}  // namespace hv::test
