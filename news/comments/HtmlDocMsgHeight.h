#pragma once
#include <memory>

#include "news/comments/HtmlDocMessage.h"

// A comment with the heights of its row: the comment text, the reply text (0
// without a reply) and the whole row. Lists hold these; cells read the comment
// through `mesage`, which is shared so that a like shows in every list holding it.
class HtmlDocMsgHeight {
public:
    static constexpr double kMinTextHeight = 21;

    HtmlDocMsgHeight() = default;
    explicit HtmlDocMsgHeight(std::shared_ptr<HtmlDocMessage> message) { setMesage(std::move(message)); }

    void setMesage(std::shared_ptr<HtmlDocMessage> message);
    const std::shared_ptr<HtmlDocMessage>& mesage() const { return mesage_; }
    double heightCell() const { return heightCell_; }
    double heightQuestion() const { return heightQuestion_; }
    double heightAnswer() const { return heightAnswer_; }

    // A comment text's height: 14-point system font, screen width − 64, at least 21.
    static double textHeight(const std::string& text);

private:
    std::shared_ptr<HtmlDocMessage> mesage_;
    double heightCell_ = 0, heightQuestion_ = 0, heightAnswer_ = 0;
};

using HtmlDocMsgHeightPtr = std::shared_ptr<HtmlDocMsgHeight>;
