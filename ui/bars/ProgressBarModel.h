#pragma once
#include <string>

// One stage of an application's progress: its name and its state (1 to 4 pick the dot).
struct ProgressBarModel {
    std::string pointName;
    int pointState = 0;
};
