#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FieldChoices;

// How a field's server text becomes the text the person reads and back: a pair of
// functions, so a date, a code or an amount each brings its own. `shown` gives nothing
// for a server text it cannot show (an unknown code, a date it cannot read): the form
// then counts the field as changed, since what it shows is not what is stored, and
// fills it with `fallback`.
struct FieldText {
    std::function<std::optional<std::string>(const std::string& server)> shown;
    std::function<std::string(const std::string& shown)> server;
    std::string fallback;

    // The server's text as it is.
    static FieldText plain();
    // Codes shown as the texts of `choices`; an empty code is an empty field.
    static FieldText byCode(std::shared_ptr<FieldChoices> choices);
    // The same, but a code `choices` does not hold (yet: its table has not arrived) is
    // shown, and sent back, as it stands.
    static FieldText byCodeOrAsIs(std::shared_ptr<FieldChoices> choices);
    // A date in the server's pattern shown in another: the same wall-clock date and time
    // (no zone shift). An empty or unreadable text on either side becomes empty.
    static FieldText date(std::string serverPattern, std::string shownPattern);
    // A date as the server writes it (ServerDate) shown in `shownPattern`; the same
    // wall-clock date and time both ways. Empty or unreadable texts become empty.
    static FieldText serverDate(std::string shownPattern);

    // The same with this text shown for server texts it cannot show.
    FieldText orShow(std::string text) && {
        fallback = std::move(text);
        return std::move(*this);
    }
};
