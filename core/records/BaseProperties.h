#pragma once
#include <string>

#include "platform/foundation/Record.h"

// The server's audit fields and the total row count of a paged query, carried by
// most of the server's records. Date fields hold the server's date text
// ("yyyy-MM-dd'T'HH:mm:ss") as received: no screen reads them as dates, and they
// travel back unchanged when a record is archived or sent.
struct BaseProperties {
    std::string isEnable;
    std::string creater;
    std::string createDate;
    std::string ownerDept;
    std::string modifyUser;
    std::string modifyDate;
    // Repeated in every row of a page; lists read it from the first row.
    long long totalCount = 0;

    HV_RECORD(BaseProperties, isEnable, creater, createDate, ownerDept, modifyUser, modifyDate, totalCount)
};
