/*
 * Supplies the home page's feature menus from a JSON text compiled into the program. load parses
 * the whole text and category picks one inner list from a fresh parse, so callers get their own
 * copy and may change it freely. Both answer with an empty array when there is nothing usable, so
 * a caller can loop over the result without a null check.
 */
#include "frame/home/HomeMenuFile.h"

namespace {

// The resource's contents. Every "keyWord" is an entry code the home page knows.
constexpr const char* kMenuArray = R"([
  [
    {"title": "電子工資單", "img": "menu_salary", "keyWord": "F"},
    {"title": "薪資報表", "img": "menu_salaryReport", "keyWord": "SP"},
    {"title": "銀行卡變更", "img": "menu_bankCard", "keyWord": "BA"},
    {"title": "五險一金", "img": "menu_insurance", "keyWord": "K"},
    {"title": "禮金申請", "img": "menu_gifts", "keyWord": "GA"}
  ],
  [
    {"title": "快遞信息", "img": "menu_express", "keyWord": "X"},
    {"title": "每週菜單", "img": "menu_weekMenu", "keyWord": "FB"},
    {"title": "住宿信息", "img": "menu_room", "keyWord": "R"},
    {"title": "路況信息", "img": "menu_road", "keyWord": "RC"},
    {"title": "天氣預報", "img": "menu_weather", "keyWord": "WV"},
    {"title": "點歌台", "img": "menu_song", "keyWord": "SV"},
    {"title": "電影排片", "img": "menu_movie", "keyWord": "MOVIE"},
    {"title": "聯誼交友", "img": "menu_meeting", "keyWord": "DA"}
  ],
  [
    {"title": "考勤班別", "img": "menu_attendance", "keyWord": "A"},
    {"title": "出勤統計", "img": "menu_statistic", "keyWord": "T"},
    {"title": "刷卡異常", "img": "menu_cardExcept", "keyWord": "SK"},
    {"title": "餐卡消費", "img": "menu_card", "keyWord": "B"}
  ],
  [
    {"title": "五險一金", "img": "menu_insurance", "keyWord": "K"},
    {"title": "健康體檢", "img": "menu_health", "keyWord": "WH"},
    {"title": "三期女工", "img": "menu_specialWomen", "keyWord": "SW"}
  ],
  [
    {"title": "加班信息", "img": "menu_overtime", "keyWord": "O"},
    {"title": "請假假別", "img": "menu_holiday", "keyWord": "H"},
    {"title": "請假申請", "img": "menu_leave", "keyWord": "LE"}
  ],
  [
    {"title": "調查問卷", "img": "menu_questionnaire", "keyWord": "QL"},
    {"title": "投票", "img": "menu_votes", "keyWord": "VL"},
    {"title": "我要投稿", "img": "menu_contribute", "keyWord": "WX"},
    {"title": "證明開立", "img": "menu_certificate", "keyWord": "CA"},
    {"title": "個人信息", "img": "menu_personal", "keyWord": "PE"}
  ],
  [
    {"title": "獎懲信息", "img": "menu_rewards", "keyWord": "W"},
    {"title": "教育訓練", "img": "menu_education", "keyWord": "L"},
    {"title": "雲學習", "img": "menu_cloudStudy", "keyWord": "CL"}
  ],
  [
    {"title": "黨費繳納", "img": "menu_partyPay", "keyWord": "PP"},
    {"title": "困難幫扶", "img": "menu_diffHelping", "keyWord": "DH"},
    {"title": "投訴申訴", "img": "menu_complaint", "keyWord": "TS"},
    {"title": "社團組織", "img": "menu_community", "keyWord": "ST"},
    {"title": "午休床位", "img": "menu_lounge", "keyWord": "NG"},
    {"title": "活動報名", "img": "menu_activity", "keyWord": "HD"},
    {"title": "工會政策", "img": "menu_policy", "keyWord": "ZC"},
    {"title": "黨員發展", "img": "menu_party", "keyWord": "PY"},
    {"title": "入會申請", "img": "menu_union", "keyWord": "UN"}
  ]
])";

}  // namespace

hv::Json HomeMenuFile::load() {
    // The last argument turns exceptions off: malformed text yields a discarded value, which is
    // not an array and so becomes the empty list below.
    auto menus = hv::Json::parse(kMenuArray, nullptr, false);
    return menus.is_array() ? menus : hv::Json::array();
}

// The index counts from 0 in the order of the text: 2 gives the four entries "A", "T", "SK" and
// "B", 7 is the last category, and 8 gives an empty list. A code can occur in more than one
// category, as "K" does in 0 and 3, so a keyWord does not identify its category.
hv::Json HomeMenuFile::category(std::size_t index) {
    auto menus = load();
    // The range test must come first, because indexing a non-const JSON array past its end would
    // grow it with nulls instead of failing.
    if (index >= menus.size() || !menus[index].is_array()) return hv::Json::array();
    return menus[index];
}
