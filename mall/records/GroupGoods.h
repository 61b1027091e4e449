#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// Goods a shop pre-sells against a deposit until a target head count is reached.
// The list fields stay the server's raw records; screens type what they read.
struct GroupGoods : BaseProperties {
    std::optional<long long> groupGoodsId;
    std::optional<long long> shopInfoId;
    std::string goodsName;
    std::optional<double> goodsOldPrice;  // the price before the target is met
    std::string goodsExpireDate;          // the server's date-time text: the deadline
    std::optional<double> downPayment;    // deposit per piece
    std::string goodsPhoto;
    std::string payNum;  // buyers so far
    std::optional<double> restDate;
    std::optional<double> targetPerson;
    std::optional<double> targetPrice;
    hv::Json groupAttribute;  // raw GroupAttribute records
    std::optional<double> saleNum;
    std::string state;
    std::string imgGroupNo;
    std::string tags;
    std::string remark;
    hv::Json targets;
    hv::Json shopInfo;
    hv::Json imgInfos;  // the first is the goods' picture
    std::string descFileUrl;

    HV_RECORD_DERIVED(GroupGoods, BaseProperties, groupGoodsId, shopInfoId, goodsName, goodsOldPrice, goodsExpireDate,
                      downPayment, goodsPhoto, payNum, restDate, targetPerson, targetPrice, groupAttribute, saleNum,
                      state, imgGroupNo, tags, remark, targets, shopInfo, imgInfos, descFileUrl)

    // The share of the target reached, in per cent (`saleNum` / `targetPerson` x 100);
    // nothing without a target.
    std::optional<double> reachedPercent() const;
};
