#pragma once
#include "platform/ui/Geometry.h"

// What a form's frame asks of the form's fields without knowing its record: whether the
// person may change them, their colours, and whether every rule passes.
class FieldSet {
public:
    virtual ~FieldSet() = default;
    virtual void setEditable(bool editable) const = 0;
    virtual void setColor(hv::Color color) const = 0;
    // `color`, and `locked` for the fields the person may not change now.
    virtual void setColor(hv::Color color, hv::Color locked) const = 0;
    virtual bool complete() const = 0;
};
