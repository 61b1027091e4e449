/*
 * Translates leave-type codes through one constant map that is built on first use and then shared
 * by its callers.
 */
#include "attendance/stats/LeaveTypeTable.h"

const std::map<std::string, std::string>& LeaveTypeTable::table() {
    // A function-local static is initialised once, so the returned reference stays valid between
    // calls.
    static const std::map<std::string, std::string> types = {
        {"C3", "產檢假"},   {"J1", "上年度剩餘年假"}, {"C4", "小產假"}, {"E1", "返深述職"}, {"N", "正常"},
        {"M", "派駐"},      {"F", "連班調休"},       {"R", "值星調休"}, {"O", "醫療期"},   {"J", "年休假"},
        {"E", "探親假"},    {"Z", "外派學習"},       {"B", "出差"},     {"C", "產假"},     {"D", "喪假"},
        {"H", "婚假"},      {"X", "病假"},           {"P", "公假"},     {"I", "外出"},     {"L", "調班"},
        {"W", "無薪假"},    {"G", "工傷假"},         {"K", "彈性調班"}, {"Y", "事假"},     {"C2", "節育假"},
        {"C1", "看護假"},   {"A", "曠工提報"},       {"C9", "產假(純母乳喂養)"},          {"C8", "產假(獨生子女)"},
        {"C7", "產假(多胞胎生育)"},                  {"C6", "產假(難產)"}, {"C5", "產假(晚育)"},
        {"B2", "出差(事業群外不考勤)"},              {"B1", "出差(事業群內考勤)"}, {"Y1", "春節事假"},
        {"Y3", "小暑假"},   {"Y2", "學員事假"}};
    return types;
}

std::string LeaveTypeTable::text(const std::string& code) {
    // Only the whole code matches: "C1" has its own entry, and an unlisted "C10" gives an empty
    // text instead of falling back to "C".
    auto it = table().find(code);
    return it == table().end() ? std::string() : it->second;
}
