/*
 * Lays an employee's reported study over copies of the seeded chapters, so the seed stays as
 * loaded. Neither method takes `mutex`: the routes already hold it when they call, and locking it
 * again here would deadlock.
 */
#include "sandbox/learning/CoursewarePages.h"

#include <algorithm>

namespace hv::sandbox {

Json CoursewarePages::chaptersFor(const Json& seedChapters, const std::string& employee) const {
    Json chapters = Json::array();
    long long rates = 0, total = 0;
    bool reported = false;
    for (Json chapter : seedChapters) {
        // Without the empty check, a request with no session would match a chapter whose
        // "studiedBy" is empty.
        const bool own = !employee.empty() && jsonText(chapter, "studiedBy") == employee;
        if (!own)
            for (const char* key : {"studyLength", "studyRate", "totalStudyRate"}) chapter[key] = 0;
        chapter.erase("studiedBy");
        auto reportedStudy = study.find({employee, jsonInt(chapter, "fileInfoId")});
        if (reportedStudy != study.end()) {
            // Reported values replace the seeded ones key by key, log ids included.
            for (const auto& [key, value] : reportedStudy->second.items()) chapter[key] = value;
            reported = true;
        }
        rates += jsonInt(chapter, "studyRate");
        total = std::max(total, jsonInt(chapter, "totalStudyRate"));
        chapters.push_back(std::move(chapter));
    }
    // The courseware's progress is one figure, whichever chapter a screen reads it from;
    // it follows the chapters once the employee reported one.
    if (reported && !chapters.empty()) total = std::max(total, rates / (long long)chapters.size());
    // Needs a second pass, as the total is known only after the last chapter: rates 100, 50 and 0
    // give 50, but a seeded 60 stays.
    for (auto& chapter : chapters) chapter["totalStudyRate"] = total;
    return chapters;
}

Json CoursewarePages::chaptersOf(const std::string& coursewareNo, const std::string& employee) const {
    const Json* detail = jsonFind(details, coursewareNo);
    const Json* seeded = detail ? jsonFind(*detail, "chapters") : nullptr;
    return seeded && seeded->is_array() ? chaptersFor(*seeded, employee) : Json::array();
}

}  // namespace hv::sandbox
