#pragma once

namespace hv {
class ViewController;
}

// The exam screens leave for the exam list, which lies two levels below them (list,
// start page, exam screen).
struct ExamReturn {
    static void toList(hv::ViewController& examScreen);
};
