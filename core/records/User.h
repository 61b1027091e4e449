#pragma once
#include <optional>
#include <string>

#include "core/records/BaseProperties.h"

// The logged-in employee as the server describes it at login. Stored archived in
// user defaults under "userInfo"; read fresh wherever a screen needs it.
struct User : BaseProperties {
    std::optional<long long> userId;
    std::string userNo;
    std::string userName;
    std::string password;         // as the server sends it; never used, never logged
    std::string passInvalidDate;  // server date text
    std::string idNumber;
    std::string mobilePhone;
    std::string mailAddress;
    std::string deptNo;
    std::string empSex;           // "1" male, anything else female
    std::string idFactory;
    std::string idMgr;            // shown on the user-information page
    int idmgr = 0;                // differs from idMgr only in case: both keys arrive
    int infolongevity = 0;
    int isipeg = 0;
    std::string lowCode;
    std::string infoLongevity;
    std::string portraitPath;
    std::string isUnionMembers;
    std::string joinUnionDate;    // "yyyy-MM-dd"
    std::string signDeptLevels;
    std::string sighLevel;
    std::string headSignDeptNo;
    std::string telephone;
    std::string isAgreeEsalary;
    std::string isMarried;

    HV_RECORD_DERIVED(User, BaseProperties, userId, userNo, userName, password, passInvalidDate, idNumber,
                      mobilePhone, mailAddress, deptNo, empSex, idFactory, idMgr, idmgr, infolongevity, isipeg,
                      lowCode, infoLongevity, portraitPath, isUnionMembers, joinUnionDate, signDeptLevels,
                      sighLevel, headSignDeptNo, telephone, isAgreeEsalary, isMarried)

    // The user-defaults key of the archived user.
    static constexpr const char* kDefaultsKey = "userInfo";

    // Keyed archive of every field, the base fields included, and back; corrupt
    // bytes give nothing.
    std::string encodeWithCoder() const;
    static std::optional<User> initWithCoder(const std::string& bytes);

    // The user of a login answer's "loginUserInfo": its "joinUnionDate" is turned
    // from the server date text into "yyyy-MM-dd" (a value that does not read is
    // dropped), then the dictionary is mapped by field name.
    static User fromLoginUserInfo(const hv::Json& loginUserInfo);

    // Archives the user under "userInfo" and synchronises the defaults.
    void store() const;
    // The stored user, unarchived fresh; nothing when none is stored.
    static std::optional<User> stored();
    // Removes "userInfo" (logout, HTTP 550, a failed token check) and synchronises.
    static void removeStored();
};
