#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One day's attendance result of one employee; in the statistics answer, one kind of
// exception with its count. Date-time fields keep the server's text.
struct AttendanceRecord : BaseProperties {
    std::string whatDate, empNo, workStart1, workEnd1, workStart2, workEnd2, overworkStart, overworkEnd, workStyle;
    std::string workStart1S, workEnd1S, workStart2S, workEnd2S, overworkStartS, overworkEndS;
    std::string idDiscern, explainWork, dptNo;
    std::optional<double> dayWeek, hours;
    std::string remk;
    // The exceptions in words, each item ending with ",".
    std::string alt;
    std::optional<double> timeDelay, timeLeave, onecheck;
    std::string workid;
    std::optional<double> timeOver;
    std::string clockId1, clockId2, clockId3, clockId4, empNam, idNoarea;
    std::optional<double> subsidy;
    std::string calcDate, qjRemk, qjAlt, qqRemk, qqAlt, ycRemk, ycAlt, chuli1, chuli2, dptNoTo;
    std::string exceptionCount;
    std::string sumQq;

    HV_RECORD_DERIVED(AttendanceRecord, BaseProperties, whatDate, empNo, workStart1, workEnd1, workStart2, workEnd2,
                      overworkStart, overworkEnd, workStyle, workStart1S, workEnd1S, workStart2S, workEnd2S,
                      overworkStartS, overworkEndS, idDiscern, explainWork, dptNo, dayWeek, hours, remk, alt,
                      timeDelay, timeLeave, onecheck, workid, timeOver, clockId1, clockId2, clockId3, clockId4, empNam,
                      idNoarea, subsidy, calcDate, qjRemk, qjAlt, qqRemk, qqAlt, ycRemk, ycAlt, chuli1, chuli2,
                      dptNoTo, exceptionCount, sumQq)
};
