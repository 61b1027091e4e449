#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/forms/FieldChoices.h"
#include "ui/forms/FieldRule.h"
#include "ui/forms/FieldText.h"

struct Employee;
namespace hv {
class DatePicker;
}

// One field a change form offers, as a form states it: its row, the column it changes,
// how the new value is entered and checked, and where HR's current value comes from.
struct ChangeField {
    enum class Entry { Typed, Date, Code };

    std::string label;  // the edit row's caption ("姓名:")
    std::string name;   // the changed field's name sent and used in messages ("姓名")
    std::string code;   // the column sent ("EMP_NAME")
    Entry entry = Entry::Typed;
    std::string placeholder, hint, notice;
    // HR's value sent as the previous one (a code for a coded field).
    std::function<std::string(const Employee&)> previous;
    // What the edit row shows as the current value; by default the previous value as the
    // entry shows it (a day, a code's text).
    std::function<std::string(const Employee&)> shownNow;
    // The entry's text and the value sent ("2030-05-01" and "2030-05-01T00:00:00").
    FieldText format = FieldText::plain();
    // The rows a coded field picks from.
    std::shared_ptr<FieldChoices> choices;
    // Checked when a typed entry ends editing: a rejected value keeps its text, is marked
    // and stops save and submit with the rule's message.
    std::optional<FieldRule> rule;
    // The rule reads the typed text trimmed, but the entry keeps it as typed and it is
    // sent so (else the entry is trimmed when its editing ends).
    bool sentAsTyped = false;
    // A picked value equal to HR's is refused with this message (the frame's own when empty).
    std::string sameMessage;
    // The days a date field offers (the frame's own range when empty).
    std::function<void(hv::DatePicker&)> dateRange;
    // Why a picked row is refused beyond the same-value rule; empty accepts it.
    std::function<std::string(const std::string& picked)> refusePick;
    // The name an open empty entry is reported by, where it is not `name`.
    std::string emptyName;
};
