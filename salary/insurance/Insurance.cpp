#include "salary/insurance/Insurance.h"

#include "core/MixUtil.h"

std::string Insurance::joinsDatText() const {
    return MixUtil::convertDateToString(MixUtil::convertStringToDate(joinsDat), "yyyy年MM月dd日");
}
