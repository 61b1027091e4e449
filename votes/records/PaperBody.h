#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Record.h"
#include "votes/records/PaperAnsBody.h"

// One question of a questionnaire, or one item of a vote (its text in `questionDesc`,
// its picture or description in `answerADesc`, its article link in `answerAUrl`).
struct PaperBody {
    std::vector<PaperAnsBody> paperAnsBodies;  // empty, or this respondent's one answer
    std::optional<long long> paperBodyId;
    std::string paperNo;
    std::optional<long long> itemNo;
    std::string qustionTyp;  // "1"/"4" single, "2" multiple, "3" short answer
    std::string isQusImg;
    std::string questionDesc;
    std::string imgDescPath;
    std::string isAnswerImg;  // "Y": the option texts are picture paths
    std::string answerADesc, answerBDesc, answerCDesc, answerDDesc, answerEDesc, answerFDesc, answerGDesc,
        answerHDesc, answerIDesc, answerJDesc, answerKDesc, answerLDesc, answerMDesc, answerNDesc;
    std::string isAnswerLink;
    std::string answerAUrl, answerBUrl, answerCUrl, answerDUrl, answerEUrl, answerFUrl, answerGUrl, answerHUrl,
        answerIUrl, answerJUrl, answerKUrl, answerLUrl, answerMUrl, answerNUrl;

    HV_RECORD(PaperBody, paperAnsBodies, paperBodyId, paperNo, itemNo, qustionTyp, isQusImg, questionDesc,
              imgDescPath, isAnswerImg, answerADesc, answerBDesc, answerCDesc, answerDDesc, answerEDesc, answerFDesc,
              answerGDesc, answerHDesc, answerIDesc, answerJDesc, answerKDesc, answerLDesc, answerMDesc, answerNDesc,
              isAnswerLink, answerAUrl, answerBUrl, answerCUrl, answerDUrl, answerEUrl, answerFUrl, answerGUrl,
              answerHUrl, answerIUrl, answerJUrl, answerKUrl, answerLUrl, answerMUrl, answerNUrl)

    static constexpr int kOptions = 14;
    // The option text that marks the Other option, which takes a typed text.
    static constexpr const char* kOtherOption = "其它^";

    // Option `index` (0 for A ... 13 for N) and its link.
    const std::string& option(int index) const;
    const std::string& optionUrl(int index) const;
    bool isPictureItem() const { return isAnswerImg == "Y"; }
    bool isLinkItem() const { return isAnswerLink == "Y"; }
    bool isShortAnswer() const { return qustionTyp == "3"; }
    bool isMultipleChoice() const { return qustionTyp == "2"; }

    // A vote item is chosen when its first answer has "ansA" set.
    bool voteChosen() const;

    // Heights of a question's parts (points, at the screen's width).
    static double calculatequestionDescHeight(const std::string& text, const std::string& isQusImg);
    static double calculateAnswerDescHeight(const std::string& text, const std::string& isAnsImg);
    static double calculateWithoutOther(const std::string& text, const std::string& isAnsImg);
    static double calculateAnswerDescHeight(const std::string& text, const std::string& isAnsImg, bool isAttached);
    static double calculateAnswerDescHeightWithIndexPath(std::size_t row, const PaperBody& body, bool isAttached);
};
