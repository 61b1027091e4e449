#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ContentDescription.h"
#include "platform/ui/ImageView.h"
#include "ui/codes/QrCode.h"

// A picture of a text's QR code, filling the view's square; the text front end
// prints the code in block characters a phone can scan.
class QrCodeView : public hv::ImageView, public hv::ContentDescription {
public:
    explicit QrCodeView(hv::Rect frame);
    const char* kind() const override { return "QrCodeView"; }

    // Draws the code of `text` at the view's width; an empty text shows nothing.
    void setCodeText(const std::string& text);
    const std::optional<QrCode>& code() const { return code_; }

    std::vector<Line> describeContent() const override;
    bool activatePart(std::size_t) override { return false; }

private:
    std::optional<QrCode> code_;
};
