/*
 * Splits the joined text at its dashes: "1001-Lin-A" gives the number "1001" and the name "Lin".
 */
#include "union/clubs/UnionMember.h"

std::string UnionMember::number() const {
    auto dash = empName.find('-');
    return dash == std::string::npos ? std::string() : empName.substr(0, dash);
}

std::string UnionMember::name() const {
    auto dash = empName.find('-');
    if (dash == std::string::npos) return empName;
    auto next = empName.find('-', dash + 1);
    return empName.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
}
