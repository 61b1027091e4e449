#include "news/messages/MyMsgCellHeight.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

void MyMsgCellHeight::setUserMessage(std::shared_ptr<UserMessage> message) {
    userMessage_ = std::move(message);
    const double width = hv::Screen::mainSize().width - 31;
    const std::string text = userMessage_ ? userMessage_->messageSubject : std::string();
    // Room below the text for the time line and the margins.
    cellHeight_ = hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(15), width).height + 42;
}
