#pragma once
#include <string>
#include <vector>

namespace hv::sandbox {

// The leave classes whose length the rules fix (births, marriage, bereavement and the
// like): she picks the first day, and the class with its detail gives the length in
// calendar days, rest days and the year's turn included. The detail (kinship, stage,
// operation, babies) is a choice of the form that the record does not keep, so a leave is
// held to the lengths its class allows.
class FixedLengthLeave {
public:
    // The lengths in days the class allows, one for each of its details; none for a class
    // of free length.
    static const std::vector<long>& lengths(const std::string& leaveClass);
};

}  // namespace hv::sandbox
