/*
 * Works out a comment row's heights once, when the message is set, so that reading them later
 * measures nothing.
 */
#include "news/comments/HtmlDocMsgHeight.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

double HtmlDocMsgHeight::textHeight(const std::string& text) {
    double width = hv::Screen::mainSize().width - 64;
    double h = hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), width).height;
    return std::max(h, kMinTextHeight);
}

void HtmlDocMsgHeight::setMesage(std::shared_ptr<HtmlDocMessage> message) {
    mesage_ = std::move(message);
    if (!mesage_) {
        heightCell_ = heightQuestion_ = heightAnswer_ = 0;
        return;
    }
    heightQuestion_ = textHeight(mesage_->messageContent);
    // With both texts at the minimum, the row is 21 + 37 = 58 high, and a reply makes it 58 + 29 +
    // 21 + 37 = 145.
    heightCell_ = heightQuestion_ + 37;
    heightAnswer_ = 0;
    if (mesage_->hasReply()) {
        heightAnswer_ = textHeight(mesage_->replyContent);
        heightCell_ += 29 + heightAnswer_ + 37;
    }
}
