/*
 * Draws one stage as a dot over a centred caption. The constructor builds both parts with the
 * default dot, and setting a model then swaps the dot and text in place. The view hierarchy owns
 * the two parts; the members hold weak references, so they are locked and checked before use.
 */
#include "ui/bars/ProgressPoint.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ProgressPoint::ProgressPoint(hv::Rect frame) : hv::View(frame) {
    setBackgroundColor(hv::Color::clear());
    // Centred in the 60-wide point: 22 + 16 / 2 = 30.
    auto dot = std::make_shared<hv::ImageView>(hv::Rect(22, 0, 16, 16));
    dot->setImage(hv::Image::named(kDefaultDot));
    dot->setAccessibilityIdentifier(kDefaultDot);
    auto name = std::make_shared<hv::Label>(hv::Rect(0, 20, kWidth, 20));
    name->setFont(hv::Font::systemFontOfSize(11));
    name->setTextAlignment(hv::TextAlignment::Center);
    addSubview(dot);
    addSubview(name);
    pointImgView_ = dot;
    pointNameLabel_ = name;
}

const char* ProgressPoint::dotImageName(int pointState) {
    switch (pointState) {
        case ProgressBarModel::kPending: return "link_dotBlack";
        case ProgressBarModel::kCurrent: return "link_greenCircle";
        case ProgressBarModel::kPassed: return "link_dotGrayS";
        case ProgressBarModel::kRejected: return "link_redCircle";
        default: return nullptr;
    }
}

void ProgressPoint::setProgressModel(ProgressBarModel model) {
    progressModel_ = std::move(model);
    // An unknown state, such as the initial 0, keeps whichever dot was last shown.
    if (auto dot = pointImgView(); dot && dotImageName(progressModel_.pointState)) {
        dot->setImage(hv::Image::named(dotImageName(progressModel_.pointState)));
        dot->setAccessibilityIdentifier(dotImageName(progressModel_.pointState));
    }
    if (auto name = pointNameLabel()) name->setText(progressModel_.pointName);
}
