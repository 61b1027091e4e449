#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One reading of the employee's card at a door.
struct EntranceRecord {
    std::string cardtime;  // a server date
    std::string pos;       // the door or reader

    HV_RECORD(EntranceRecord, cardtime, pos)
};
