#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace hv {
class TextField;
class TextView;
class Label;
class View;
}  // namespace hv
class FormTextView;

// What a field map needs of the widget that shows a field: its text, whether the person
// may change it, and its text colour. Made from the app's text widgets; a field of a kind
// not listed here states the four operations itself.
struct FieldWidget {
    std::function<std::string()> text;
    std::function<void(const std::string&)> setText;
    std::function<void(bool)> setEditable;
    std::function<void(hv::Color)> setColor;
    const hv::View* view = nullptr;  // to find the field of a widget the person touched

    // A one-line field; an icon on its right (the picker arrow of the app's fields) shows
    // only while it is editable.
    static FieldWidget of(const std::shared_ptr<hv::TextField>& field);
    static FieldWidget of(const std::shared_ptr<hv::TextView>& view);
    static FieldWidget of(const std::shared_ptr<FormTextView>& view);
    // A label the person reads but never edits.
    static FieldWidget of(const std::shared_ptr<hv::Label>& label);
};
