/*
 * Wraps each kind of text widget in the same set of functions, so a form can read, fill, lock and
 * colour its fields without knowing their types. The lambdas hold shared pointers to the widget,
 * which keeps it alive, and the plain `view` pointer valid, as long as they exist.
 */
#include "ui/forms/FieldWidget.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"

FieldWidget FieldWidget::of(const std::shared_ptr<hv::TextField>& field) {
    auto* withIcon = dynamic_cast<FormTextField*>(field.get());
    // The name is read once, while the icon is still set: locking the field blanks it, and
    // unlocking needs the name to put it back.
    std::string icon = withIcon ? withIcon->rightImgName() : std::string();
    return {[field] { return field->text(); },
            [field](const std::string& text) { field->setText(text); },
            [field, withIcon, icon](bool editable) {
                field->setEnabled(editable);
                if (withIcon && !icon.empty()) withIcon->setRightImgName(editable ? icon : std::string());
            },
            [field](hv::Color color) { field->setTextColor(color); },
            field.get()};
}

FieldWidget FieldWidget::of(const std::shared_ptr<hv::TextView>& view) {
    return {[view] { return view->text(); },
            [view](const std::string& text) { view->setText(text); },
            [view](bool editable) { view->setEditable(editable); },
            [view](hv::Color color) { view->setTextColor(color); },
            view.get()};
}

FieldWidget FieldWidget::of(const std::shared_ptr<FormTextView>& view) {
    // Text, colour and the `view` pointer come from the inner text view, while switching editing
    // goes through the wrapper.
    const auto& inner = view->textView();
    return {[inner] { return inner->text(); },
            [inner](const std::string& text) { inner->setText(text); },
            [view](bool editable) { editable ? view->textViewEdit() : view->textViewUnEdit(); },
            [inner](hv::Color color) { inner->setTextColor(color); },
            inner.get()};
}

FieldWidget FieldWidget::of(const std::shared_ptr<hv::Label>& label) {
    return {[label] { return label->text(); },
            [label](const std::string& text) { label->setText(text); },
            [](bool) {},
            [label](hv::Color color) { label->setTextColor(color); },
            label.get()};
}
