/*
 * Builds labels for code-made layouts: make returns a configured label that the caller still has
 * to add to a view, while addTo attaches a bare one at once.
 */
#include "news/NewsLabels.h"

#include "platform/ui/Label.h"

std::shared_ptr<hv::Label> NewsLabels::make(hv::Rect frame, std::string text, double fontSize, int lines) {
    auto label = std::make_shared<hv::Label>(frame);
    if (fontSize > 0) label->setFont(hv::Font::systemFontOfSize(fontSize));
    label->setNumberOfLines(lines);
    label->setText(std::move(text));
    return label;
}

std::shared_ptr<hv::Label> NewsLabels::addTo(hv::View& parent, hv::Rect frame) {
    auto label = std::make_shared<hv::Label>(frame);
    parent.addSubview(label);
    return label;
}
