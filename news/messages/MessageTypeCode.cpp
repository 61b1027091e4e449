/*
 * Holds the fixed table of message categories and answers lookups by scanning it, either by place
 * in the list (section and row) or by message type with the public mark. The pointers handed out
 * lead into the table itself, so they stay valid while the program runs.
 */
#include "news/messages/MessageTypeCode.h"

#include <array>
#include <string_view>

namespace {

using B = MessageTypeCode::Badge;
// Change the 11 along with the entries: more would not compile, and fewer would leave default ones
// at the end.
const std::array<MessageTypeCode, 11> kMessageCategories = {{
    {0, 0, "考勤班別", "kao_noticesss", "A", "N", "A", B::Number},
    {0, 1, "快遞信息", "kuai_notices", "B", "N", "B", B::Number},
    {0, 2, "薪資津貼", "xin_notices", "C", "N", "C", B::Number},
    {0, 3, "個人辦理", "link_person", "E", "N", "E", B::Number},
    {0, 4, "健康體檢", "link_health2", "D", "N", "D", B::Number},
    {0, 5, "部門通知", "link_dept", "Y", "N", "Y", B::Number},
    {0, 6, "溫馨點歌", "link_songMsg", "G", "N", "G", B::Number},
    {0, 7, "緣來GO", "link_meetingMsg", "M", "N", "", B::None},
    {1, 0, "公告信息", "gong_noticess", "A", "Y", "A1", B::Exclaim},
    {1, 1, "團購優惠", "you_notice", "B", "Y", "B1", B::Exclaim},
    {2, 0, "系統消息", "xi_notices", "C", "Y", "C1", B::Exclaim},
}};

}  // namespace

bool MessageTypeCode::isPublic() const { return std::string_view(isPubNotice) == "Y"; }

std::span<const MessageTypeCode> MessageTypeCode::all() { return kMessageCategories; }

std::size_t MessageTypeCode::rowsInSection(std::size_t section) {
    std::size_t n = 0;
    // A comparison adds 1 or 0, so section 1 gives 2 and an unknown section 0.
    for (const auto& c : kMessageCategories) n += c.section == section;
    return n;
}

const MessageTypeCode* MessageTypeCode::at(std::size_t section, std::size_t row) {
    for (const auto& c : kMessageCategories)
        if (c.section == section && c.row == row) return &c;
    return nullptr;
}

// Both parts are needed: "A" with "N" is 考勤班別, but with "Y" it is 公告信息.
const MessageTypeCode* MessageTypeCode::find(const std::string& messageType, const std::string& isPubNotice) {
    for (const auto& c : kMessageCategories)
        if (messageType == c.messageType && isPubNotice == c.isPubNotice) return &c;
    return nullptr;
}
