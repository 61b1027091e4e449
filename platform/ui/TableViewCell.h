#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {

class Label;
class ImageView;
class TableView;

// One row of a table. The standard styles lay out an image, a text and a detail
// text inside the content view; custom cells add their own views to the content view.
class TableViewCell : public View {
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
    enum class SelectionStyle { None, Blue, Gray, Default };
    static constexpr double kAccessoryWidth = 33;

    explicit TableViewCell(Style style = Style::Default, std::string reuseIdentifier = {});
    const char* kind() const override { return "TableViewCell"; }

    Style style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }

    const ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Absent (nullptr) in the Default style, as on the platform.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr v);
    const ViewPtr& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewPtr v) { selectedBackgroundView_ = std::move(v); }

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType t) { accessoryType_ = t; setNeedsLayout(); }
    // A custom accessory replaces the standard one.
    const ViewPtr& accessoryView() const { return accessoryView_; }
    void setAccessoryView(ViewPtr v);
    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle s) { selectionStyle_ = s; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s, bool animated = false) { selected_ = s; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h, bool animated = false) { highlighted_ = h; }
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool e, bool animated = false) { editing_ = e; setNeedsLayout(); }

    // Called by the table before a pooled cell is handed out again.
    virtual void prepareForReuse();
    void layoutSubviews() override;

    // The table showing this cell (set while it is on screen).
    TableView* tableView() const;
    // A tap selects the row through the table, as a user's tap does.
    bool handleTap() override;
    // The detail button of the accessory (DetailDisclosureButton / DetailButton).
    bool tapAccessoryButton();

private:
    Style style_;
    std::string reuseIdentifier_;
    ViewPtr contentView_, backgroundView_, selectedBackgroundView_, accessoryView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    AccessoryType accessoryType_ = AccessoryType::None;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    bool selected_ = false, highlighted_ = false, editing_ = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

}  // namespace hv
