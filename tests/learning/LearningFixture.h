#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {

// The app with a learning server behind the fake one: learning actions answered and
// read back by their operation ("queryNews.action").
class LearningFixture : public AppFixture {
protected:
    static std::string actionPath(const std::string& operation) { return "/vlhb/kvt/mobilejuri/" + operation; }

    // A courseware list: each request's "page" and "limit" (query or JSON body) pick
    // the slice of `rows`; "total" is rows.size().
    void answerCourseware(const std::string& operation, std::vector<Json> rows, const std::string& method = "GET");
    void answerAction(const std::string& operation, const Json& body, const std::string& method = "GET",
                      int status = 200);
    RecordedRequests sentAction(const std::string& operation) {
        return server().requests(actionPath(operation));
    }
    // "page" and "limit" of a request, as numbers, from its query or body.
    static std::pair<long long, long long> pageOf(const RecordedRequest& request);

    // A courseware row numbered `n`.
    static Json courseware(int n, const std::string& createDate = "2015-03-04T08:09:10");
    static std::vector<Json> coursewareRows(int count);

    // Registers a stand-in detail page that records the courseware numbers it is opened with.
    void recordDetailPages();
    std::vector<std::string> openedDetails;
};

}  // namespace hv::test
