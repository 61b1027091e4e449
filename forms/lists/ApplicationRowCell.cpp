/*
 * Builds and lays out a two-column row: grey captions on the left, values on the right. The
 * constructor makes both labels of a line together, so one index addresses the pair in `captions_`
 * and `values_`. Layout and reuse rely on that equal length.
 */
#include "forms/lists/ApplicationRowCell.h"

#include "platform/ui/Label.h"

namespace {
constexpr double kTop = 10;
constexpr double kLineHeight = 26;
constexpr double kCaptionWidth = 90;
}  // namespace

ApplicationRowCell::ApplicationRowCell(std::string reuseIdentifier, const std::vector<const char*>& captions)
    : hv::TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    for (const char* text : captions) {
        auto caption = std::make_shared<hv::Label>();
        caption->setText(text);
        caption->setFont(hv::Font::systemFontOfSize(14));
        caption->setTextColor(hv::Color::gray());
        auto value = std::make_shared<hv::Label>();
        value->setFont(hv::Font::systemFontOfSize(14));
        contentView()->addSubview(caption);
        contentView()->addSubview(value);
        captions_.push_back(std::move(caption));
        values_.push_back(std::move(value));
    }
}

// Only the values are emptied. The captions are fixed for the cell's lifetime, and a text colour
// set by a subclass stays until its next fill.
void ApplicationRowCell::prepareForReuse() {
    hv::TableViewCell::prepareForReuse();
    for (auto& value : values_) value->setText({});
}

void ApplicationRowCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().size.width;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        double y = kTop + double(i) * kLineHeight;
        captions_[i]->setFrame(hv::Rect(15, y, kCaptionWidth, kLineHeight));
        values_[i]->setFrame(hv::Rect(15 + kCaptionWidth, y, width - kCaptionWidth - 30, kLineHeight));
    }
}
