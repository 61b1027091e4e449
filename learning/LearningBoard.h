#pragma once
#include <string>

namespace hv {
class ViewController;
}

// The learning module's screens in the registry (board "CloudStudy") and how its
// lists open the courseware detail page.
struct LearningBoard {
    static constexpr const char* kStoryboard = "CloudStudy";
    static constexpr const char* kFrame = "mainViewController";
    static constexpr const char* kHome = "learningHome";
    static constexpr const char* kClasses = "classifyNew";
    static constexpr const char* kClassCourseware = "courseClaResNesVC";
    static constexpr const char* kSideMenu = "yrSideView";
    static constexpr const char* kAttributeValues = "courseAttrVal";
    static constexpr const char* kAttributeCourseware = "courseClassifyResult";
    static constexpr const char* kSearch = "coursewareSearch";
    static constexpr const char* kDetail = "coursewareDetailTVC";
    static constexpr const char* kRankings = "rankCon";
    static constexpr const char* kMe = "cloudUserInfo";
    static constexpr const char* kFavorites = "myFavorite";
    static constexpr const char* kProfile = "userInfoController";
    static constexpr const char* kStudyRecords = "userStudyRecord";
    static constexpr const char* kLogin = "loginViewController";
    static constexpr const char* kOlderPlayer = "movieController";
    // Screens made without a board are registered by class name under this one.
    static constexpr const char* kDirect = "Direct";
    static constexpr const char* kDownloads = "DownLoadViewController";
    static constexpr const char* kPlayer = "CourseAvPlayerViewController";
    static constexpr const char* kReader = "ReaderViewController";

    // Pushes the detail page of a courseware (logged and left where it is while that
    // page is not built).
    static void openCoursewareDetail(hv::ViewController& from, const std::string& coursewareNo);
};
