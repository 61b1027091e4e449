#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/learning/StudyTotals.h"

namespace hv::sandbox {

// What the sandbox keeps of the courseware pages and their learners while it runs.
struct CoursewarePages {
    mutable std::mutex mutex;
    std::map<std::string, Json> courseware;  // coursewareNo -> record
    Json details = Json::object();           // coursewareNo -> chapters, appendices, comments
    std::map<std::string, std::vector<Json>> comments;  // newest first
    std::set<std::pair<std::string, std::string>> favourites;  // (employee, coursewareNo)
    std::map<std::string, long long> clicks;
    // (employee, chapter file) -> the study reported: studyLength, studyRate, log ids.
    std::map<std::pair<std::string, long long>, Json> study;
    long long nextLogId = 9000;
    // Study credit grows by no more than the time since the chapter was first opened (its
    // file served or its study asked by the employee) or the employee's last report,
    // whichever came later: seconds since 1970.
    std::map<std::pair<std::string, long long>, double> openedAt;  // (employee, chapter file)
    std::map<std::string, double> lastReportAt;                      // employee

    // Time studied, whenever it was: the rankings add it up per period.
    StudyTotals studyTotals;
    // (employee, coursewareNo) -> when the employee last studied it: the record's time.
    std::map<std::pair<std::string, std::string>, std::string> lastStudied;

    // The chapters with the study of the asking employee: the one the seed names has
    // studied them, anybody else starts from nothing, and what was reported counts.
    // The detail page and the study records both read it.
    Json chaptersFor(const Json& seedChapters, const std::string& employee) const;
    // The chapters of a courseware for the employee (none for a courseware without them).
    Json chaptersOf(const std::string& coursewareNo, const std::string& employee) const;
};

}  // namespace hv::sandbox
