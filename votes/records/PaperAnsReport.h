#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One row of a paper's result report, one per question; in a vote, one per item with
// its votes in `ansACount`.
struct PaperAnsReport {
    std::optional<long long> ansACount, ansBCount, ansCCount, ansDCount, ansECount, ansFCount, ansGCount,
        ansHCount, ansICount, ansJCount, ansKCount, ansLCount, ansMCount, ansNCount;
    std::string answerADesc, answerBDesc, answerCDesc, answerDDesc, answerEDesc, answerFDesc, answerGDesc,
        answerHDesc, answerIDesc, answerJDesc, answerKDesc, answerLDesc, answerMDesc, answerNDesc;
    std::string isAnswerImg;
    std::optional<long long> itemNo;
    std::string qustionTyp;  // the type's display text; "簡答題" for a short answer
    std::optional<long long> paperBodyId;
    std::string questionDesc;
    std::optional<long long> rowCount;
    std::string isQusImg;

    HV_RECORD(PaperAnsReport, ansACount, ansBCount, ansCCount, ansDCount, ansECount, ansFCount, ansGCount,
              ansHCount, ansICount, ansJCount, ansKCount, ansLCount, ansMCount, ansNCount, answerADesc, answerBDesc,
              answerCDesc, answerDDesc, answerEDesc, answerFDesc, answerGDesc, answerHDesc, answerIDesc,
              answerJDesc, answerKDesc, answerLDesc, answerMDesc, answerNDesc, isAnswerImg, itemNo, qustionTyp,
              paperBodyId, questionDesc, rowCount, isQusImg)

    static constexpr const char* kShortAnswerType = "簡答題";
    bool isShortAnswer() const { return qustionTyp == kShortAnswerType; }

    static constexpr int kOptions = 14;
    // Option `index` (0 for A ... 13 for N) and how many chose it (a missing count is 0).
    const std::string& option(int index) const;
    long long count(int index) const;
};
