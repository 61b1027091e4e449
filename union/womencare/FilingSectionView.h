#pragma once
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class FilingSectionDelegate;
class FormTextField;
class PickerSheet;
namespace hv {
class Label;
}

// What both sections of the filing form share: four lines (two picked fields, two
// computed labels), the form's picker panel, and the report to the form when a field
// ends editing. The form shows the section of the filing's type.
class FilingSectionView : public hv::View, public hv::TextFieldDelegate {
public:
    static constexpr double kHeight = 168;
    static constexpr const char* kComputed = "由系統自動算出";

    explicit FilingSectionView(std::shared_ptr<PickerSheet> sheet);

    std::weak_ptr<FilingSectionDelegate> delegate;

    bool textFieldShouldReturn(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;

protected:
    // A picked field on line `line` (0 or 1), delegate this section.
    std::shared_ptr<FormTextField> pickedField(int line, const char* caption, const char* identifier);
    // A computed label on line `line` (2 or 3) under its caption.
    std::shared_ptr<hv::Label> computedLabel(int line, const char* caption, const char* identifier);
    PickerSheet& sheet() const { return *sheet_; }

private:
    std::shared_ptr<PickerSheet> sheet_;
};
