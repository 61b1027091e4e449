#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

class QuestionTable;
struct TargetEmpProp;

// The check before a questionnaire is saved: identity questions first, then each
// question's own answer, in order; the first that fails names itself and nothing is
// sent. Typed texts are trimmed and written into their answers here, so what is
// saved is what the person sees in the boxes (a text over 200 characters is refused,
// never saved as nothing or as an older text).
class AnswerCheck {
public:
    struct Result {
        std::string failure;  // empty: passed
        hv::Json identityAnswers = hv::Json::array();
        hv::Json questionAnswers = hv::Json::array();
        bool passed() const { return failure.empty(); }
    };
    // Where the two answering screens differ.
    struct Rules {
        // A chosen Other option needs its text even beside other chosen options.
        bool otherAlwaysNeedsText = false;
        // A blank short answer is named by its item number (else by its place).
        bool shortAnswerByItemNo = false;
    };
    static Result check(std::vector<TargetEmpProp>& identity, QuestionTable& table, Rules rules);
    static Result check(std::vector<TargetEmpProp>& identity, QuestionTable& table);
};
