/*
 * Maps a request's kind, direction and state code to the titles and button looks the message
 * screens show. One table holds the wording for each pair of direction and state; the row and
 * detail methods look a pair up there and add the enabled, alpha and hidden values, and apply
 * copies a finished look onto a real button. Nothing here keeps state between calls.
 */
#include "matchmaking/messages/MeetingRequestTexts.h"

#include "matchmaking/messages/MeetingRequestItem.h"
#include "platform/ui/Button.h"

namespace {
using Look = MeetingRequestTexts::ButtonLook;

struct StateText {
    long long direction;
    const char* state;
    const char* row;     // the list row's button
    const char* detail;  // the detail's accept button
};
// A sent request that broke up reads as the received one does; nothing answers it.
constexpr StateText kStateTexts[] = {
    {MeetingRequestItem::kReceived, "W", "接受", "接受"},
    {MeetingRequestItem::kReceived, "Y", "已接受", "已接受"},
    {MeetingRequestItem::kReceived, "N", "已拒絕", "已拒絕"},
    {MeetingRequestItem::kReceived, "X", "已分手", "已分手"},
    {MeetingRequestItem::kSent, "W", "待處理", "等待對方接受"},
    {MeetingRequestItem::kSent, "Y", "已接受", "對方已接受"},
    {MeetingRequestItem::kSent, "N", "已拒絕", "對方已拒絕"},
    {MeetingRequestItem::kSent, "X", "已分手", "已分手"},
};

// Returns the first match, or nullptr for a pair the table lacks, which the callers turn into an
// empty optional. The pointer stays valid because the table has static storage.
const StateText* find(long long direction, const std::string& state) {
    for (const StateText& t : kStateTexts)
        if (t.direction == direction && state == t.state) return &t;
    return nullptr;
}

// A received request still waiting is the one case whose buttons can be pressed.
bool answerable(long long direction, const std::string& state) {
    return direction == MeetingRequestItem::kReceived && state == "W";
}
}  // namespace

std::string MeetingRequestTexts::info(long long type, long long direction) {
    const bool received = direction == MeetingRequestItem::kReceived;
    if (type == MeetingRequestItem::kHand) return received ? "請求與您牽手" : "您請求與ta牽手";
    if (type == MeetingRequestItem::kSecret) return received ? "請求查看您的私密信息" : "您請求查看ta的私密信息";
    return "暫無數據";
}

// Received "W" gives an enabled 接受 at alpha 1.0; sent "W" gives 待處理, disabled at 0.6 but still
// visible.
std::optional<Look> MeetingRequestTexts::rowButton(long long direction, const std::string& state) {
    const StateText* t = find(direction, state);
    if (!t) return std::nullopt;
    const bool open = answerable(direction, state);
    return Look{t->row, open, open ? 1.0 : 0.6, false};
}

std::string MeetingRequestTexts::detailTitle(long long direction) {
    return direction == MeetingRequestItem::kReceived ? "待處理" : "已請求";
}

std::optional<MeetingRequestTexts::DetailButtons> MeetingRequestTexts::detailButtons(long long direction,
                                                                                     const std::string& state) {
    const StateText* t = find(direction, state);
    if (!t) return std::nullopt;
    if (answerable(direction, state)) return DetailButtons{{t->detail, true, 1.0, false}, {"拒絕", true, 1.0, false}};
    // The refuse button is hidden in these states, so its alpha does not show while the look
    // applies.
    const double refuseAlpha = direction == MeetingRequestItem::kSent ? 1.0 : 0.6;
    return DetailButtons{{t->detail, false, 0.6, false}, {"拒絕", false, refuseAlpha, true}};
}

// Gives the same looks as detailButtons does for a received "Y" or "N", without needing the
// direction.
std::optional<MeetingRequestTexts::DetailButtons> MeetingRequestTexts::answered(const std::string& state) {
    if (state != "Y" && state != "N") return std::nullopt;
    return DetailButtons{{state == "Y" ? "已接受" : "已拒絕", false, 0.6, false}, {"拒絕", false, 0.6, true}};
}

void MeetingRequestTexts::apply(hv::Button& button, const ButtonLook& look) {
    button.setTitle(look.title);
    button.setEnabled(look.enabled);
    button.setAlpha(look.alpha);
    button.setHidden(look.hidden);
}
