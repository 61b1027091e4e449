#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One purchase of shares of a draw by one employee, as the server keeps it. The
// client only reads these: participant rows, the winning-number page, my draws.
struct BonusOrderInfo : BaseProperties {
    std::optional<long long> bonusOrderId;
    std::string bonusOrderNo;
    std::optional<long long> bonusGoodsId;
    std::string userNo;
    std::string empName;
    std::string payDate;  // the server's date-time text
    std::optional<long long> quantity;
    hv::Json portraitPath;  // a picture record
    std::optional<long long> payNo;
    hv::Json bonusGoodsInfo;

    HV_RECORD_DERIVED(BonusOrderInfo, BaseProperties, bonusOrderId, bonusOrderNo, bonusGoodsId, userNo, empName, payDate,
                      quantity, portraitPath, payNo, bonusGoodsInfo)
};
