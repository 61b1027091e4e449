#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

// What the start page hands an exam screen: the exam, its paper and, for a saved
// exam, what was saved.
struct ExamPaper {
    std::string coursewareNo;
    std::string paperName;
    hv::Json qsbs = hv::Json::array();        // the questions in page order, sent back as received
    hv::Json paperBodys = hv::Json::array();  // the score of one question of each type
    std::string timeLeft;                     // whole minutes, or "m:ss" of a saved exam
    bool resumed = false;                     // a saved exam is continued
    hv::Json testHead;                        // the saved head of a resumed paper exam
    int selectedSegmentIndex = 0;

    // The first of an answer's "testHeads", the attempt's head (its "restTime", its
    // saved answers); none without such a list.
    static const hv::Json* firstHead(const hv::Json& answer) {
        const hv::Json* heads = hv::jsonFind(answer, "testHeads");
        return heads && heads->is_array() && !heads->empty() ? &heads->front() : nullptr;
    }
};
