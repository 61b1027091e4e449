#pragma once

namespace hv {

// Keyboard settings shared by the single- and multi-line text views.
enum class KeyboardType { Default, NumberPad, PhonePad, DecimalPad, EmailAddress, ASCIICapable, URL };
enum class ReturnKeyType { Default, Done, Next, Go, Search, Send };
// When an accessory of a text field (clear button, left/right view) shows.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

}  // namespace hv
