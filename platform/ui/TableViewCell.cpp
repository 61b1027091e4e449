/*
 * Builds the views of a table row, lays them out by style and hands taps on to the table. The
 * constructor creates the subviews once, and layoutSubviews places them from the current bounds,
 * image, fonts and accessory. The cell stores no index path: on a tap it asks the table above it
 * which row it shows at that moment, so one cell can serve different rows over time.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace hv {

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    contentView_ = std::make_shared<View>(Rect(0, 0, 320, 44));
    addSubview(contentView_);
    imageView_ = std::make_shared<ImageView>();
    contentView_->addSubview(imageView_);
    textLabel_ = std::make_shared<Label>();
    contentView_->addSubview(textLabel_);
    // In the Default style detailTextLabel_ stays null, so layout may touch it only in the cases
    // of the other styles.
    if (style_ != Style::Default) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(Font::systemFontOfSize(style_ == Style::Subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(style_ == Style::Value1 ? Color::gray() : Color::black());
        if (style_ == Style::Value1) detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
    }
    if (style_ == Style::Value2) {
        textLabel_->setFont(Font::systemFontOfSize(12));
        textLabel_->setTextAlignment(TextAlignment::Right);
        textLabel_->setTextColor(Color::rgb(0, 122, 255));
    }
}

void TableViewCell::setBackgroundView(ViewPtr v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    // Index 0 keeps the background behind contentView_, which the constructor added earlier.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(ViewPtr v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

// Resets only the two state flags. Texts, image and accessory keep the previous row's values, so
// whoever fills the cell must set them again.
void TableViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
}

void TableViewCell::layoutSubviews() {
    Rect b = bounds();
    double accessory = 0;
    // A custom view takes precedence over accessoryType_. One 20 wide in a 320-wide cell sits at x
    // 285, and the content view ends there too.
    if (accessoryView_) {
        Size s = accessoryView_->frame().size;
        accessory = s.width + 15;
        accessoryView_->setFrame(Rect(b.width() - s.width - 15, (b.height() - s.height) / 2, s.width, s.height));
    } else if (accessoryType_ != AccessoryType::None) {
        accessory = kAccessoryWidth;
    }
    if (backgroundView_) backgroundView_->setFrame(Rect(0, 0, b.width(), b.height()));
    double contentWidth = std::max(0.0, b.width() - accessory);
    contentView_->setFrame(Rect(0, 0, contentWidth, b.height()));

    // The standard styles: 15-point margins, an optional image on the left.
    double x = 15;
    if (auto img = imageView_->image()) {
        Size s = img->size();
        // Only the height is capped; the width stays as it is, so a 60-wide image moves the text
        // to x 90.
        s.height = std::min(s.height, b.height());
        imageView_->setFrame(Rect(x, (b.height() - s.height) / 2, s.width, s.height));
        x += s.width + 15;
    } else {
        imageView_->setFrame(Rect(x, 0, 0, 0));
    }
    double width = std::max(0.0, contentWidth - x - 15);
    double textH = textLabel_->font().lineHeight();
    switch (style_) {
        case Style::Default:
            textLabel_->setFrame(Rect(x, (b.height() - textH) / 2, width, textH));
            break;
        case Style::Subtitle: {
            double detailH = detailTextLabel_->font().lineHeight();
            // Centres both lines as one block: line heights of 20 and 14 in a 44-high cell give
            // top 5, with the detail at 25.
            double top = (b.height() - textH - detailH) / 2;
            textLabel_->setFrame(Rect(x, top, width, textH));
            detailTextLabel_->setFrame(Rect(x, top + textH, width, detailH));
            break;
        }
        case Style::Value1: {
            // The detail text takes its width first and the title gets what remains: of 290, a
            // detail of 100 leaves 190 and starts at x 205.
            double detailW = std::min(width, detailTextLabel_->sizeThatFits({0, 0}).width);
            textLabel_->setFrame(Rect(x, (b.height() - textH) / 2, std::max(0.0, width - detailW), textH));
            detailTextLabel_->setFrame(Rect(x + width - detailW, (b.height() - textH) / 2, detailW, textH));
            break;
        }
        case Style::Value2: {
            // With x 15 and width 290, the title ends at 106 and the detail starts at 112, 193
            // wide.
            double labelW = std::min(width, 91.0);
            double detailH = detailTextLabel_->font().lineHeight();
            textLabel_->setFrame(Rect(x, (b.height() - textH) / 2, labelW, textH));
            detailTextLabel_->setFrame(Rect(x + labelW + 6, (b.height() - detailH) / 2, std::max(0.0, width - labelW - 6), detailH));
            break;
        }
    }
}

// Null unless the direct superview is a table, which both tap methods treat as not handled.
TableView* TableViewCell::tableView() const { return dynamic_cast<TableView*>(superview()); }

bool TableViewCell::handleTap() {
    TableView* table = tableView();
    if (!table) return false;
    auto path = table->indexPathForCell(this);
    // A cell the table has no path for returns false before tapRow is reached.
    return path && table->tapRow(*path);
}

bool TableViewCell::tapAccessoryButton() {
    // Only these two types carry a button; for the others the tap is refused without asking the
    // table.
    if (accessoryType_ != AccessoryType::DetailDisclosureButton && accessoryType_ != AccessoryType::DetailButton) return false;
    TableView* table = tableView();
    if (!table) return false;
    auto path = table->indexPathForCell(this);
    return path && table->tapAccessoryButton(*path);
}

}  // namespace hv
