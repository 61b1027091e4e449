#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One member of a union group: "empName" holds the employee number and the name joined
// by "-"; "empRole" is "組員" for an ordinary member, else the officer's role.
struct UnionMember {
    std::string empName;
    std::string empRole;

    HV_RECORD(UnionMember, empName, empRole)

    static constexpr const char* kOrdinaryRole = "組員";
    // The number and the name: a text without "-" is all name; a name with a "-" of
    // its own keeps only its part before it.
    std::string number() const;
    std::string name() const;
    // A missing role counts as an ordinary member.
    bool isOfficer() const { return !empRole.empty() && empRole != kOrdinaryRole; }
};
