#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"
#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "mall/records/GroupGoods.h"

// One mall order of the employee: a shop's ware (source type "A"), group goods ("B")
// or shares of a draw ("C", the draw under "bonusGoodsInfo"), with its quantity, prices, payment number (which is also the consumption
// code) and the state the server gives it. The order list answers the ordered item as
// an object under "wares" or "groupGoods"; a list of one reads the same.
struct OrderInfo : BaseProperties {
    std::optional<long long> orderInfoId;
    std::string orderNo;
    std::optional<long long> sourceId;
    std::string sourceType;
    std::string waresName;
    std::string specDesc;
    std::optional<double> singlePrice;
    std::string quantity;
    std::string userNo;
    std::string mobilePhone;
    std::string orderDate;  // the server's date-time text
    std::optional<double> totalPrice;
    std::string state;
    std::string paymentNo;
    std::string payBackReason;
    std::string payBackDate;  // the server's date-time text of the till's refund
    hv::Json groupGoods;
    hv::Json shopWares;
    hv::Json datas;
    hv::Json wares;
    hv::Json bonusGoodsInfo;

    HV_RECORD_DERIVED(OrderInfo, BaseProperties, orderInfoId, orderNo, sourceId, sourceType, waresName, specDesc,
                      singlePrice, quantity, userNo, mobilePhone, orderDate, totalPrice, state, paymentNo,
                      payBackReason, payBackDate, groupGoods, shopWares, datas, wares, bonusGoodsInfo)

    bool isWare() const { return sourceType == "A"; }
    bool isDraw() const { return sourceType == "C"; }
    // The ordered ware of a ware order, its shop as a list of one and its pictures in
    // `imgInfos`, as the ware page takes it.
    std::optional<ShopWares> ware() const;
    // The ordered goods of a group-goods order, their shop as a list of one.
    std::optional<GroupGoods> goods() const;
    // The draw of a draw order, as the list answered it; none for any other order.
    const hv::Json* drawItem() const;
    // The shop of the ordered item; nothing without one.
    std::optional<ShopInfo> shop() const;
    // The full address of the item's first picture; empty without one.
    std::string pictureUrl() const;
    // The quantity as a whole number; 0 when it is not one.
    long long pieces() const;
};
