#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// A woman employee's application for a bed in the women's lounge: the bed (area type,
// room, position), the pregnancy or nursing period it is wanted for and its photos. It
// carries its own form number and applicant, apart from the other forms' head.
struct LoungeApplication {
    std::optional<long long> specialWroomApplyHId;  // deletion, updates and the sign-off order
    std::optional<long long> specialWomanBedId;
    std::string formNo;
    std::string applyNo;
    std::string applyName;
    std::string applyType;
    std::string costNo;
    std::string mobilePhone;
    std::string applyDate;
    std::string empNo;
    std::optional<long long> age;
    std::string specialBeginDate;
    std::string specialEndDate;
    std::string state;
    std::string applyFile;  // the photos' attachment group
    std::string roomName;
    std::string bedNo;
    std::string areaType;
    std::string areaTypeDesc;

    HV_RECORD(LoungeApplication, specialWroomApplyHId, specialWomanBedId, formNo, applyNo, applyName, applyType, costNo,
              mobilePhone, applyDate, empNo, age, specialBeginDate, specialEndDate, state, applyFile, roomName, bedNo,
              areaType, areaTypeDesc)

    // The state as the list and the form name it; empty for codes outside the five.
    static std::string stateText(const std::string& code);
    // A period day as shown ("yyyy年MM月dd日", the phone's zone); empty for a text without
    // its time part or one that does not read.
    static std::string shownDay(const std::string& serverText);
};
