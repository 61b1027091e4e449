#pragma once
#include <cstdint>

// Told the learner's study of a courseware each time its detail page draws the chapters'
// summary: the chapters' study time (milliseconds) and the courseware's progress (percent).
class CoursewareStudyDelegate {
public:
    virtual ~CoursewareStudyDelegate() = default;
    virtual void updateStudyInfo(std::int32_t studyLength, std::int32_t totalStudyRate) = 0;
};
