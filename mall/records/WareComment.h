#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// What a buyer wrote about a ware after using an order of it: a grade, a text,
// pictures and the shop's reply.
struct WareComment : BaseProperties {
    std::optional<long long> waresCommetsId;
    std::optional<long long> shopWaresId;
    std::optional<double> fiveStarGrade;  // 0 to 5
    std::string userNo;                   // shown as the writer's name
    std::string commentContent;
    std::string reply;  // the shop's; empty when it has not answered
    std::string orderNo;
    hv::Json imgInfoCommets;  // picture records
    std::string portraitPath;  // below the server's download folder

    HV_RECORD_DERIVED(WareComment, BaseProperties, waresCommetsId, shopWaresId, fiveStarGrade, userNo, commentContent,
                      reply, orderNo, imgInfoCommets, portraitPath)
};
