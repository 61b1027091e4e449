/*
 * Declares a flat data record without behaviour: dates and codes stay text, while prices and the
 * month count are numbers that start at zero.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/foundation/Record.h"

// One dormitory stay, or the dormitory charges of a payslip month.
struct Dormitory {
    std::string empNo, empName, isIn, reasonType, inDate, outDate, siteNo, siteName, areaNo, areaName, dormBuildNo,
        dormBuildName, dormRoomNo, dormRoomName, roomTypeNo, roomTypeName, roomTypeDesc, bedNum, roomBedNo,
        roomBedName;
    double firstMonthPri = 0, lastMonthPri = 0, perMonthPri = 0;
    std::int32_t monthCount = 0;
    double totalPrice = 0;
    // These are float, unlike the double prices above, so 0.1 here does not equal 0.1 there.
    float stayPrice = 0, waterPrice = 0, electriPrice = 0, managePrice = 0, otherPrice = 0;

    // The macro sees only the names given to it, so a new field must be listed here too.
    HV_RECORD(Dormitory, empNo, empName, isIn, reasonType, inDate, outDate, siteNo, siteName, areaNo, areaName,
              dormBuildNo, dormBuildName, dormRoomNo, dormRoomName, roomTypeNo, roomTypeName, roomTypeDesc, bedNum,
              roomBedNo, roomBedName, firstMonthPri, lastMonthPri, perMonthPri, monthCount, totalPrice, stayPrice,
              waterPrice, electriPrice, managePrice, otherPrice)
};
