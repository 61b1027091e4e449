#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One course class of the catalogue.
struct CoursewareClassModel {
    std::optional<long long> coursewareClassId;
    std::string classNo;  // what class-based requests send
    std::string className;
    std::string classDesc;
    std::string isEnable;

    HV_RECORD(CoursewareClassModel, coursewareClassId, classNo, className, classDesc, isEnable)
};
