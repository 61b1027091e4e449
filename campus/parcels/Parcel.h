#pragma once
#include <string>

#include "core/records/BaseProperties.h"
#include "platform/foundation/Record.h"

// One parcel the staff parcel room registered for an employee. `createDate` is when it
// arrived, `isEnable` "Y" once it was signed for, `totalCount` the matches of the whole
// query (first row of a page).
struct Parcel : BaseProperties {
    // The place that names the staff parcel room: parcels there are not weighed.
    static constexpr const char* kStaffRoom = "員工快遞收發室";

    std::string expressOrderNo;  // waybill number
    std::string expressCompanyNo, expressCompanyName;
    std::string expressTypeNo, expressTypeDesc;
    std::string pieceNumber;
    std::string weight;  // kilograms
    std::string receiverName, receiverDept, receiverTel;
    std::string senderName, senderTel, sendPlace;
    std::string signer, signDate;
    std::string memo, isSendmessage, message;
    std::string takenAddress;  // where it is collected

    bool isSigned() const { return isEnable == "Y"; }
    bool atStaffRoom() const { return takenAddress == kStaffRoom; }

    HV_RECORD_DERIVED(Parcel, BaseProperties, expressOrderNo, expressCompanyNo, expressCompanyName, expressTypeNo,
                      expressTypeDesc, pieceNumber, weight, receiverName, receiverDept, receiverTel, senderName,
                      senderTel, sendPlace, signer, signDate, memo, isSendmessage, message, takenAddress)
};
