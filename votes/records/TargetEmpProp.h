#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Record.h"
#include "votes/records/AnsEmpInfo.h"
#include "votes/records/EmpProperty.h"

// A respondent-identity question of a real-name questionnaire.
struct TargetEmpProp {
    std::optional<long long> targetEmpPropId;
    std::string paperNo;
    std::optional<long long> itemNo;  // 1-based, its place in the paper's list
    std::string fieldTyp;             // "1" picker, "2" tick list, else one tick row
    std::string propNo;
    std::string propName;
    std::string proVals;
    std::vector<EmpProperty> empProperities;
    std::vector<AnsEmpInfo> ansEmpInfos;  // empty, or the one answer

    HV_RECORD(TargetEmpProp, targetEmpPropId, paperNo, itemNo, fieldTyp, propNo, propName, proVals,
              empProperities, ansEmpInfos)

    // Height of the question's title (`propName`) at the screen's width.
    static double calculateHeightWithRow(const std::string& text);
};
