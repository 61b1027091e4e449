/*
 * Makes plain labels; the longer form builds on the shorter one, then sets a system font and adds
 * the label to its parent.
 */
#include "attendance/common/RecordLabel.h"

#include "platform/ui/Label.h"

std::shared_ptr<hv::Label> recordLabel(const std::string& text) {
    auto label = std::make_shared<hv::Label>();
    label->setText(text);
    return label;
}

std::shared_ptr<hv::Label> recordLabel(hv::View& parent, double fontSize, const std::string& text) {
    auto label = recordLabel(text);
    label->setFont(hv::Font::systemFontOfSize(fontSize));
    parent.addSubview(label);
    return label;
}
