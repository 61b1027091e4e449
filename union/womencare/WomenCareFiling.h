#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "forms/model/FormHeader.h"

// A woman employee's filing for the care of the three periods: a pregnancy filing ("1")
// or a nursing filing ("2"). Fields the client does not read (validDate, isBirthControl)
// go back to the server as they came.
struct WomenCareFiling : FormHeader {
    std::optional<long long> specialWomanApplyHId;  // state changes and the sign-off order
    std::string specialWomanFormNo;
    std::string validDate;
    std::string applyDeptNo;
    std::string applyDate;
    std::string rejectReason;
    std::string specialWomanApplyStatus;
    std::string specialWomenApplyStatusDesc;
    std::optional<long long> specialWomanApplyBId;
    std::string applyType;
    std::string workPosition;
    std::string floorNo;
    std::string areaNo;
    std::string loftNo;
    std::string workProperty;
    std::string isLateChildbirth;  // "Y" / "N"
    std::string isBirthControl;
    std::string birthTimes;        // the child's order, "1" to "9"
    std::string pregnancyDate;
    std::string expectedDateOfChildbirth;
    std::string childBirthday;
    std::string lastBreastfeedingDate;
    std::string workClassNo;
    std::string workid;            // the same shift number as workClassNo
    std::string affixGroupNo;

    HV_RECORD_DERIVED(WomenCareFiling, FormHeader, specialWomanApplyHId, specialWomanFormNo, validDate, applyDeptNo,
                      applyDate, rejectReason, specialWomanApplyStatus, specialWomenApplyStatusDesc,
                      specialWomanApplyBId, applyType, workPosition, floorNo, areaNo, loftNo, workProperty,
                      isLateChildbirth, isBirthControl, birthTimes, pregnancyDate, expectedDateOfChildbirth,
                      childBirthday, lastBreastfeedingDate, workClassNo, workid, affixGroupNo)

    static constexpr const char* kPregnancy = "1";
    static constexpr const char* kNursing = "2";

    // The server sends the form number under this name; it is the head's number too.
    void hvFieldSet(std::string_view key) {
        if (key == "specialWomanFormNo") formNo = specialWomanFormNo;
    }

    // The state as the filing list names it; "未處理" without a code, empty for codes it
    // does not name.
    static std::string listText(const std::string& code, const std::string& rejectReason);
    // The state as the form's state bar names it (no text without a code).
    static std::string stateBarText(const std::string& code, const std::string& rejectReason);
};
