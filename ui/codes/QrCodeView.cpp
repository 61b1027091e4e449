/*
 * Keeps the encoded text beside its picture, so the screen and the text description show the same
 * code. Without a code or picture, the description has no lines.
 */
#include "ui/codes/QrCodeView.h"

QrCodeView::QrCodeView(hv::Rect frame) : hv::ImageView(frame) {}

void QrCodeView::setCodeText(const std::string& text) {
    code_ = QrCode::encode(text);
    setImage(code_ ? code_->image(frame().width()) : nullptr);
}

std::vector<hv::ContentDescription::Line> QrCodeView::describeContent() const {
    std::vector<Line> lines;
    if (!code_ || !image()) return lines;
    for (auto& text : code_->blockLines()) lines.push_back(Line{Part{std::move(text)}});
    return lines;
}
