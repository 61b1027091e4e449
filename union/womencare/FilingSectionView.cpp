/*
 * Builds the fixed lines a filing section consists of and tells the form when one of its fields
 * ends editing. A derived section adds its lines once a shared_ptr owns it, because pickedField
 * calls shared_from_this, which fails inside a constructor.
 */
#include "union/womencare/FilingSectionView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/fields/FormTextField.h"
#include "union/womencare/FilingSectionDelegate.h"

namespace {
// Four lines of 42 fill the 168 of kHeight, so the two numbers have to change together.
constexpr double kSectionLine = 42;
}  // namespace

FilingSectionView::FilingSectionView(std::shared_ptr<PickerSheet> sheet)
    : hv::View(hv::Rect(0, 0, hv::Screen::mainSize().width, kHeight)), sheet_(std::move(sheet)) {}

std::shared_ptr<FormTextField> FilingSectionView::pickedField(int line, const char* caption, const char* identifier) {
    auto f = std::make_shared<FormTextField>(hv::Rect(15, line * kSectionLine, frame().width() - 30, kSectionLine));
    f->setLeftText(caption);
    f->setLabelSize(120, 30);
    f->setTextAlignment(hv::TextAlignment::Right);
    f->setRightImgName("arrowRight");
    f->setAccessibilityIdentifier(identifier);
    f->setDelegate(std::dynamic_pointer_cast<hv::TextFieldDelegate>(shared_from_this()));
    addSubview(f);
    return f;
}

std::shared_ptr<hv::Label> FilingSectionView::computedLabel(int line, const char* caption, const char* identifier) {
    auto title = std::make_shared<hv::Label>(hv::Rect(15, line * kSectionLine, 120, kSectionLine));
    title->setText(caption);
    addSubview(title);
    auto value = std::make_shared<hv::Label>(hv::Rect(135, line * kSectionLine, frame().width() - 150, kSectionLine));
    value->setTextAlignment(hv::TextAlignment::Right);
    // The label starts with the placeholder text, which the derived section replaces once it has a
    // value.
    value->setText(kComputed);
    value->setAccessibilityIdentifier(identifier);
    addSubview(value);
    return value;
}

bool FilingSectionView::textFieldShouldReturn(hv::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void FilingSectionView::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    // The form is held weakly, so an edit that ends after the form is gone is dropped silently.
    if (auto form = delegate.lock()) form->sectionEdited();
}
