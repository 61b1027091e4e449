#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class FormTextField;
namespace hv {
class Label;
class TextFieldDelegate;
}  // namespace hv

// The labelled-field row of the mobile-number screens: the country row (fixed text,
// never edited) or the new-number field. The screen is the field's delegate and tells
// the rows apart by the field's tag.
class MobileCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MobileCell";
    static constexpr int kCountryTag = 111;
    static constexpr int kNumberTag = 222;
    static constexpr const char* kCountryText = "中國大陸+86";

    MobileCell();
    // The country row with `leftText` or the number row (by `tag`), the field's text
    // right-aligned and `delegate` its delegate.
    static std::shared_ptr<MobileCell> mobileCell(int tag, const std::string& leftText,
                                                  std::weak_ptr<hv::TextFieldDelegate> delegate);

    std::shared_ptr<hv::Label> name;
    std::shared_ptr<FormTextField> desc;
};
