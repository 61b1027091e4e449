#pragma once
#include <chrono>
#include <string>

namespace hv::sandbox {

// One of an employee's own leave applications that holds its days (in sign-off or past
// it, until it is closed), as the leave book keeps it: his calendar shows it on those days
// in place of work, read from the book each time the days are read.
struct FiledLeave {
    // What of the shift it takes on each work day it holds: all of it, one half, or
    // `minutes` from the shift's start or up to its end (an hour leave).
    enum class Part { Whole, Morning, Afternoon, FirstMinutes, LastMinutes };

    std::string kind;  // the leave kind's code ("Y" 事假); the leave book files its class's name
    std::string cause;
    std::chrono::sys_days first{}, last{};  // its schedule days
    int begin = 0, end = 0;                 // its times as filed: minutes past the midnight of `first`, of `last`
    Part part = Part::Whole;
    int minutes = 0;
    double days = 0;  // the days it counts for, as the leave book worked them out
    // A leave of fixed length counts its calendar days, so it holds every day it runs, rest
    // days and holidays too; any other holds its work days only.
    bool everyDay = false;

    bool operator==(const FiledLeave&) const = default;
};

}  // namespace hv::sandbox
