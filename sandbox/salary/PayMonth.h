#pragma once
#include <optional>
#include <string>

namespace hv::sandbox {

// One calendar month as a count of months since year 0.
struct PayMonth {
    int index = 0;
    static PayMonth of(int year, int month) { return {year * 12 + (month - 1)}; }
    int year() const { return index / 12; }
    int month() const { return index % 12 + 1; }
    int yyyymm() const { return year() * 100 + month(); }
    bool operator<(const PayMonth& o) const { return index < o.index; }
    // A month written "yyyyMM"; nothing for anything else.
    static std::optional<PayMonth> read(const std::string& text) {
        if (text.size() != 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        const int value = std::stoi(text);
        if (value % 100 < 1 || value % 100 > 12) return std::nullopt;
        return of(value / 100, value % 100);
    }
};

}  // namespace hv::sandbox
