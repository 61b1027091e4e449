#pragma once
#include <string>

#include "platform/foundation/Record.h"

// The server's evaluated attendance of one day.
struct AttendanceDayEvaluation {
    std::string attDate;
    // "(-)" stands for none.
    std::string attStr;
    std::string altStr;
    std::string lavStr, omsStr, workTypeStr;
    // "N" (commas at either end removed) on a normal day.
    std::string mark;
    bool abnormal = false;

    HV_RECORD(AttendanceDayEvaluation, attDate, attStr, altStr, lavStr, omsStr, workTypeStr, mark, abnormal)
};
