#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One health check of the employee; a record without `empNo` stands for none.
struct HealthCheck {
    std::string dedate, verNo, itmNo, Factory, empNo, empName, DepartNO, deptNo, detype, deorganization, deresult,
        demanage, deitem;

    HV_RECORD(HealthCheck, dedate, verNo, itmNo, Factory, empNo, empName, DepartNO, deptNo, detype, deorganization,
              deresult, demanage, deitem)

    bool isPresent() const { return !empNo.empty(); }
};
