/*
 * Holds one constant record per kind of form. Each accessor builds its static on first call and
 * returns the same object afterwards, so references stay valid while the program runs normally.
 * Two forms share the code "SA" and a title and differ only in signNo.
 */
#include "forms/model/FormType.h"

const FormType& FormType::leave() {
    static const FormType t{"LA", "HRM003-VLHB", "請假申請", "S"};
    return t;
}
const FormType& FormType::cardExcept() {
    static const FormType t{"CE", "HRM002-VLHB", "刷卡異常取消申請", "S"};
    return t;
}
const FormType& FormType::marriageAndBirth() {
    static const FormType t{"M&B", "PU008-VLHB", "婚育證明申請", "S"};
    return t;
}
const FormType& FormType::cashGift() {
    static const FormType t{"GA", "HRM038-VLHB", "禮金申請", "S"};
    return t;
}
const FormType& FormType::nursingFiling() {
    static const FormType t{"SA", "HR005-VLHB", "三期女工休息室申請", "S"};
    return t;
}
const FormType& FormType::womenLounge() {
    static const FormType t{"SA", "PU007", "三期女工休息室申請", "S"};
    return t;
}
const FormType& FormType::clubJoin() {
    // The only form here whose codeAfterStart is "1"; the others use "S".
    static const FormType t{"UA", "UNION-VLHB", "加入社團申請", "1"};
    return t;
}
