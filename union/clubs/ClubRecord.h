#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One club of the union's alliance, with the logged-in member's application to join
// it (the last six fields, only in a club's own answer and a saved application).
struct ClubRecord {
    using Text = std::optional<std::string>;
    std::optional<long long> unionInfoId;
    Text unionName, unionDesc, unionManagerEmpNo, unionManagerEmpName, telephone;
    Text logoUrl, bgUrl;  // below the server's download folder
    Text isUnionMember;   // "N": not a member
    Text status;          // the application's form state: absent, "0", "S", "2" or "X"
    Text unionEnterId;    // the application's id, a decimal integer
    Text formNo, unionManagerMail, experience, honor;

    HV_RECORD(ClubRecord, unionInfoId, unionName, unionDesc, unionManagerEmpNo, unionManagerEmpName, telephone, logoUrl,
              bgUrl, isUnionMember, status, unionEnterId, formNo, unionManagerMail, experience, honor)

    // The application's id as a number; none when absent or not a whole number.
    std::optional<long long> enterId() const;
};
