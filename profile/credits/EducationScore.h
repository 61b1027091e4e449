#pragma once
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

// The employee's education and training credits as HR keeps them. The prefixes zz,
// zcg, tgi, xl, js and iexy name the six training categories; each has a first
// figure (Zrl), the actual one (Sj), a third (Srl) and a state ("1": full). The
// group, dept and class levels carry their actual figures and whether each meets
// the standard ("1"). Figures are the server's texts, shown as they come.
struct EducationScore {
    std::string eduScoreId, empNo, empName, ysxss, jm;
    std::string dabiao;  // a percentage figure
    std::string zzZrl, zcgZrl, tgiZrl, xlZrl, jsZrl, iexyZrl;
    std::string zzSj, zcgSj, tgiSj, xlSj, jsSj, iexySj;
    std::string groupSj, deptSj, classSj, totalSj;
    std::string zzSrl, zcgSrl, tgiSrl, xlSrl, jsSrl, iexySrl, totalSrl;
    std::string zzStatus, zcgStatus, tgiStatus, xlStatus, jsStatus, iexyStatus;
    std::string groupStatus, deptStatus, classStatus, totalStatus;
    hv::Json specialScores;  // "empNo", "creditNo", "creditInfo", "specialScore"

    HV_RECORD(EducationScore, eduScoreId, empNo, empName, ysxss, jm, dabiao, zzZrl, zcgZrl, tgiZrl, xlZrl, jsZrl,
              iexyZrl, zzSj, zcgSj, tgiSj, xlSj, jsSj, iexySj, groupSj, deptSj, classSj, totalSj, zzSrl, zcgSrl, tgiSrl,
              xlSrl, jsSrl, iexySrl, totalSrl, zzStatus, zcgStatus, tgiStatus, xlStatus, jsStatus, iexyStatus,
              groupStatus, deptStatus, classStatus, totalStatus, specialScores)
};
