#pragma once
#include <string>

#include "platform/foundation/Date.h"

// The phone's count of zans per logged-in employee, member and day (table
// "MeetingZanNum" of the app's database). Days are "yyyyMMdd" at the campus, the day
// the server counts its ten by, whatever the phone's zone. Keeps no state.
class MeetingZanNumDao {
public:
    static constexpr int kMaxZansPerDay = 10;

    // The campus day of a moment, "yyyyMMdd".
    static std::string dayOf(hv::Date moment);

    // Rows of the member for the logged-in employee (0 or 1).
    int queryZanNumByEmpNo(const std::string& empNo);
    // That day's zans of the member by the logged-in employee; 0 when none.
    int queryZanNumByEmpNo(const std::string& empNo, const std::string& day);
    // Whether one more zan of the member fits that day; says so to the person when not.
    bool mayZan(const std::string& empNo, const std::string& day, int maxZanNum = kMaxZansPerDay);
    // Counts one zan the server took: the first row, a further zan of the same day,
    // or the first of a new day.
    bool countZan(const std::string& empNo, const std::string& day);

private:
    bool addZanNumWithEmpNo(const std::string& login, const std::string& empNo, const std::string& day);
    bool updateZanNumWithEmpNo(const std::string& login, const std::string& empNo, const std::string& day);
};
