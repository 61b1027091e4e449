#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One row of the staff directory a song is dedicated from: a person (number, name,
// department) or a department (number, name).
struct DirectoryEntry {
    std::string empNo, empName, deptNo, deptDesc;
    HV_RECORD(DirectoryEntry, empNo, empName, deptNo, deptDesc)

    // What the row shows and the form takes as a target: "number-name-department" for a
    // person, "number-name" for a department.
    std::string rowText(bool persons) const {
        return persons ? empNo + "-" + empName + "-" + deptDesc : deptNo + "-" + deptDesc;
    }
};
