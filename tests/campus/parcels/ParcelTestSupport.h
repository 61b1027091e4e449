#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::test {

// The `i`th parcel of a test server: waybill "SF<i>", signed for on even numbers,
// collected at the staff parcel room on multiples of three; `extra` overrides keys.
inline Json testParcel(int i, const Json& extra = Json::object()) {
    Json parcel{{"expressOrderNo", "SF" + std::to_string(i)},
                {"expressCompanyName", "順豐速運"},
                {"expressTypeDesc", "包裹"},
                {"pieceNumber", "1"},
                {"weight", "1.5"},
                {"senderName", "寄件人" + std::to_string(i)},
                {"senderTel", "139000011" + std::to_string(10 + i % 90)},
                {"sendPlace", "深圳市南山區"},
                {"receiverName", "王小明"},
                {"receiverDept", "研發一部"},
                {"receiverTel", "13812345678"},
                {"takenAddress", i % 3 == 0 ? "員工快遞收發室" : "B區宿舍驛站"},
                {"createDate", "2016-06-02T09:05:00"},
                {"isEnable", i % 2 == 0 ? "Y" : "N"}};
    if (i % 2 == 0) {
        parcel["signer"] = "王小明";
        parcel["signDate"] = "2016-06-03T17:30:00";
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().is_null()) parcel.erase(it.key());
        else parcel[it.key()] = it.value();
    }
    return parcel;
}

inline std::vector<Json> testParcels(int count) {
    std::vector<Json> rows;
    for (int i = 0; i < count; ++i) rows.push_back(testParcel(i));
    return rows;
}

}  // namespace hv::test
