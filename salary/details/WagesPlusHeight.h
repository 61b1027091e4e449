#pragma once
#include <memory>

#include "salary/records/WagesPlus.h"

// The row layout of one itemised amount, computed when the record is attached.
class WagesPlusHeight {
public:
    static std::shared_ptr<WagesPlusHeight> wagesPlusHeight() { return std::make_shared<WagesPlusHeight>(); }
    void setWarePlus(WagesPlus record);
    const WagesPlus& warePlus() const { return warePlus_; }

    double cellHeight = 0, categoryNameHeight = 0, plusItemHeight = 0;

private:
    WagesPlus warePlus_;
};
