#pragma once
#include <memory>

#include "salary/records/PayItemAmount.h"

// The row layout of one itemised amount, computed when the record is attached.
class PayItemAmountHeight {
public:
    static std::shared_ptr<PayItemAmountHeight> wagesPlusHeight() { return std::make_shared<PayItemAmountHeight>(); }
    void setWarePlus(PayItemAmount record);
    const PayItemAmount& warePlus() const { return warePlus_; }

    double cellHeight = 0, categoryNameHeight = 0, plusItemHeight = 0;

private:
    PayItemAmount warePlus_;
};
