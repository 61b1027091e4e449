#pragma once
#include <optional>
#include <string>

struct ResultQueryModel;

// How the exam rows and pages read a record: names, scores, pass rules, the re-exam
// rule, the make-up attempts left and the countdown's text.
struct ExamRules {
    // "試卷考試" for a paper exam (1), "心得考試" otherwise.
    static std::string testTypeText(std::optional<long long> testType);
    // "%0.1f" of a number; "0.0" for none.
    static std::string oneDecimal(std::optional<double> value);
    // A server date-time as "yyyy年MM月dd日"; empty when there is none.
    static std::string dayTitle(const std::string& serverDate);

    // What a result row shows and offers.
    struct ResultView {
        std::string type, state, result;  // an empty state: unknown status
        bool passed = false;
        bool reExamEnabled = false;
        std::string reExamTitle;  // empty: the button's own title
    };
    static ResultView result(const ResultQueryModel& record);
    // The button's own title when a re-exam is offered.
    static constexpr const char* kReExamTitle = "補考";

    // Make-up attempts left: all of them for an exam not yet counted, else the
    // allowance less the attempts after the first; never below 0.
    static long long chancesLeft(long long allowed, std::optional<long long> attempts);

    // Seconds from a time allowance: "m:ss" as saved, else whole minutes.
    static long long secondsFromAllowance(const std::string& allowance);
    // Seconds as the countdown shows them ("%d:%02d").
    static std::string countdownText(long long seconds);
    // Whether the server's refusal of a save says the exam's time is over.
    static bool isTimeUp(const std::string& refusal);
};
