#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// One period of one draw item, sold in shares of one yuan until all are sold. Whether
// it is on sale or announced is told by the list it came from, not by its fields.
struct BonusGoodsInfo : BaseProperties {
    std::optional<long long> bonusGoodsId;
    std::optional<long long> shopInfoId;
    std::optional<long long> bonusGoodsNo;  // the period, shown "期號 %@"
    std::string bonusGoodsName;
    std::string imgGroupNo;
    std::optional<double> sellingPrice;
    std::optional<double> purchasePrice;
    std::optional<double> totalNeedSell;  // shares in all
    std::optional<double> haveSell;       // shares sold
    std::optional<double> heldSell;       // shares unpaid orders hold: sold to nobody, yet not for sale
    std::string tags;
    std::string remark;
    std::string isRunALottery;
    std::string runTime;  // the server's date-time text of the draw
    std::string winNo;
    std::string winUserNo;
    std::string state;
    std::string winnerQuantity;
    hv::Json imgInfo;  // raw picture records; the first is the item's picture
    hv::Json bonusNoInfo;
    hv::Json bonusOrderInfo;

    HV_RECORD_DERIVED(BonusGoodsInfo, BaseProperties, bonusGoodsId, shopInfoId, bonusGoodsNo, bonusGoodsName,
                      imgGroupNo, sellingPrice, purchasePrice, totalNeedSell, haveSell, tags, remark, isRunALottery,
                      runTime, winNo, winUserNo, state, winnerQuantity, imgInfo, bonusNoInfo, bonusOrderInfo, heldSell)

    // Shares sold of shares in all, 0 to 1; 0 for an item with no shares.
    double progress() const;
    // The progress as a whole percentage, cut toward zero.
    int percent() const;
    // Shares one can buy now: neither sold nor held by an unpaid order; never below 0.
    long long remaining() const;
    // The full address of the first picture; empty without one.
    std::string firstPictureUrl() const;
};
