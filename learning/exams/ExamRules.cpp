/*
 * Holds the calculations behind the exam screens, with no state kept between calls. A result
 * record becomes the texts and button state that ResultQueryCell shows, and the remaining
 * functions format values, count attempts and convert time allowances. Unset numbers mostly count
 * as 0, so callers can pass a record's optional fields straight in.
 */
#include "learning/exams/ExamRules.h"

#include <cstdio>

#include "core/ServerDate.h"
#include "learning/exams/ResultQueryModel.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Record.h"

std::string ExamRules::testTypeText(std::optional<long long> testType) {
    return testType.value_or(0) == 1 ? "試卷考試" : "心得考試";
}

std::string ExamRules::oneDecimal(std::optional<double> value) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.1f", value.value_or(0));
    return text;
}

std::string ExamRules::dayTitle(const std::string& serverDate) {
    if (serverDate.empty()) return {};
    return ServerDate::reformat(serverDate, "yyyy年MM月dd日");
}

namespace {

// A score as the server sent it: whole numbers without decimals.
std::string examScoreText(std::optional<double> score) {
    if (!score) return "";
    // The comparison back to double lets only whole scores through: 85.0 gives "85", while 85.5
    // goes on to "%g" and gives "85.5".
    if (auto whole = hv::checkedInteger<long long>(*score); whole && static_cast<double>(*whole) == *score)
        return std::to_string(*whole);
    char text[64];
    std::snprintf(text, sizeof text, "%g", *score);
    return text;
}

}  // namespace

ExamRules::ResultView ExamRules::result(const ResultQueryModel& r) {
    ResultView view;
    view.type = testTypeText(r.testType);
    if (r.testType.value_or(0) == 1) {
        view.result = examScoreText(r.testScore);
        view.passed = r.testScore.value_or(0) >= r.passScore.value_or(0);
        view.state = view.passed ? "合格" : "不合格";
    } else {
        // For a report exam testScore is a grade from 0 to 2 rather than points. A missing or
        // unconvertible one becomes -1, which matches no grade and shows "暫無".
        const long long grade = r.testScore ? hv::checkedInteger<long long>(*r.testScore).value_or(-1) : -1;
        view.result = grade == 2 ? "優" : grade == 1 ? "良" : grade == 0 ? "差" : "暫無";
        const long long status = r.status.value_or(0);
        // Passing follows the status and not the grade, so a report can show a grade while its
        // state is still "審核中".
        view.passed = status == 3 || status == 4;
        view.state = view.passed ? "合格" : status == 2 ? "不合格" : status == 1 ? "審核中" : "";
    }
    const bool withinAllowance = r.testTime.value_or(0) <= r.allowRepeatTime.value_or(0);
    // With an allowance of 2, a failed row at testTime 2 offers the re-exam. At testTime 3 the
    // allowance is exceeded, and only an unsubmitted exam ("N") keeps the button enabled, to be
    // continued. A passed row within the allowance falls to the last branch and stays disabled.
    if (!view.passed && withinAllowance) {
        view.reExamEnabled = true;
        view.reExamTitle = kReExamTitle;
    } else if (!withinAllowance && r.isSubmit == "N") {
        view.reExamEnabled = true;
        view.reExamTitle = "繼續";
    } else {
        view.reExamTitle = "重考";
    }
    return view;
}

long long ExamRules::chancesLeft(long long allowed, std::optional<long long> attempts) {
    // The + 1 gives back the first attempt, which is no make-up: 2 allowed and 1 attempt leave 2,
    // and 3 attempts leave 0. A fourth would give -1 and is held at 0.
    const long long left = attempts ? allowed - *attempts + 1 : allowed;
    return left < 0 ? 0 : left;
}

long long ExamRules::secondsFromAllowance(const std::string& allowance) {
    // "12:30" gives 12 * 60 + 30 = 750 seconds, and "90" without a colon gives 5400. A part that
    // cannot be parsed counts as 0.
    if (auto colon = allowance.find(':'); colon != std::string::npos) {
        long long minutes = 0, seconds = 0;
        if (!hv::record_detail::parseInteger(allowance.substr(0, colon), minutes)) minutes = 0;
        if (!hv::record_detail::parseInteger(allowance.substr(colon + 1), seconds)) seconds = 0;
        return minutes * 60 + seconds;
    }
    long long minutes = 0;
    if (!hv::record_detail::parseInteger(allowance, minutes)) minutes = 0;
    return minutes * 60;
}

std::string ExamRules::countdownText(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // Minutes are not carried into hours: 65 seconds show as "1:05" and 3725 as "62:05".
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

bool ExamRules::isTimeUp(const std::string& refusal) {
    // "考試時間已到，本次答案未能保存！" and its like.
    static const std::string kTimeIsUp = "考試時間已到";
    // Only the start is compared, so the rest of the server's sentence may vary.
    return refusal.starts_with(kTimeIsUp);
}
