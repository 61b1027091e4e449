#pragma once
#include <string>

// One stage of an application's progress: its name and its state, which picks the dot.
struct ProgressBarModel {
    // The states a stage can be in, each with its own dot.
    static constexpr int kPending = 1, kCurrent = 2, kPassed = 3, kRejected = 4;

    std::string pointName;
    int pointState = 0;
};
