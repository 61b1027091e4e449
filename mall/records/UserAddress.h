#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// A delivery address: one of the employee's own (kept, edited and made default by the
// employee) or a campus site's (supplied by the server). In answers the region fields
// hold names and the *Code fields the codes; a save sends the codes in the region fields.
struct UserAddress : BaseProperties {
    std::optional<long long> userAddressId;
    std::string userNo;
    std::string addressProvince;
    std::string addressCity;
    std::string addressCountry;  // the county or district
    std::string addressStreet;   // may be empty
    std::string addressProvinceCode;
    std::string addressCityCode;
    std::string addressCountryCode;
    std::string addressStreetCode;
    std::string addressDetail;
    std::string consignee;
    std::string phone;
    std::string isDefault;    // "Y" the default address
    std::string addressType;  // "B" custom, "A" at a mail centre
    std::string editable;     // "YES" where a list shows the row's edit controls; never from the server

    HV_RECORD_DERIVED(UserAddress, BaseProperties, userAddressId, userNo, addressProvince, addressCity,
                      addressCountry, addressStreet, addressProvinceCode, addressCityCode, addressCountryCode,
                      addressStreetCode, addressDetail, consignee, phone, isDefault, addressType, editable)

    // The address in one line: province, city, county, street and detail, no separators.
    std::string fullText() const {
        return addressProvince + addressCity + addressCountry + addressStreet + addressDetail;
    }
    bool isDefaultAddress() const { return isDefault == "Y"; }
};
