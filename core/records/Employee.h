#pragma once
#include <string>

#include "core/records/BaseProperties.h"

// One employee's HR personal record. An empty empName in a look-up by number means
// that no employee has that number. Date fields hold the server's date text.
struct Employee : BaseProperties {
    std::string empNo;
    std::string empName;
    std::string empSex;
    std::string deptNo;
    std::string ssbu;
    std::string telephone;
    std::string mobilePhone;
    std::string mailAddress;
    std::string costNo;
    std::string internetMailAddress;
    std::string idMgr;
    std::string infoLongevity;
    std::string idFactory;
    std::string datBir;
    std::string isUnionMembers;
    std::string joinUnionDate;
    std::string exitUnionDate;
    std::string idLongevity;
    std::string qqNo;
    std::string weChatNo;
    std::string idNumber;
    std::string idCardAddress;
    std::string idCardEnddate;
    std::string nation;            // code table HR_PERSON_CHANGE_FIELD / NATION
    std::string registrationType;  // code table PD_EMPLOYEE / REGISTRATION_TYPE
    std::string emergencyPersonName;
    std::string EMERGENCY_PERSON_TEL;  // the server names this one in capitals
    std::string isMarried;         // "1" married, "0" unmarried, anything else no data
    std::string partnerName;
    std::string partnerIdNumber;
    std::string partnerEmpNo;
    std::string degress;           // code table HR_PERSON_CHANGE_FIELD / DEGRESS
    std::string college;
    std::string workPosition;
    std::string workProperty;
    std::string profession;
    std::string graduateDate;
    std::string datGroup;
    std::string corporation;       // code table PD_EMPLOYEE / CORPORATION

    HV_RECORD_DERIVED(Employee, BaseProperties, empNo, empName, empSex, deptNo, ssbu, telephone, mobilePhone,
                      mailAddress, costNo, internetMailAddress, idMgr, infoLongevity, idFactory, datBir,
                      isUnionMembers, joinUnionDate, exitUnionDate, idLongevity, qqNo, weChatNo, idNumber,
                      idCardAddress, idCardEnddate, nation, registrationType, emergencyPersonName,
                      EMERGENCY_PERSON_TEL, isMarried, partnerName, partnerIdNumber, partnerEmpNo, degress, college,
                      workPosition, workProperty, profession, graduateDate, datGroup, corporation)
};
