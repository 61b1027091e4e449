/*
 * Makes the pairs of functions that carry a field's value from server text to shown text and back.
 * The code pairs ask the shared FieldChoices at each call, so they follow whatever it holds then.
 * The date pairs parse and reformat, and keep their last input and answer in a heap object that
 * both lambdas hold, so copies of a FieldText share that memory too.
 */
#include "ui/forms/FieldText.h"

#include "core/ServerDate.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "ui/forms/FieldChoices.h"

FieldText FieldText::plain() {
    return {[](const std::string& server) { return std::optional<std::string>(server); },
            [](const std::string& shown) { return shown; },
            {}};
}

FieldText FieldText::byCode(std::shared_ptr<FieldChoices> choices) {
    return {[choices](const std::string& code) -> std::optional<std::string> {
                // An empty code is answered before the lookup, so it never counts as unknown; any
                // other code the choices cannot name yields no value.
                if (code.empty()) return std::string();
                return choices->textOf(code);
            },
            [choices](const std::string& text) { return text.empty() ? text : choices->codeOf(text).value_or(""); },
            {}};
}

FieldText FieldText::byCodeOrAsIs(std::shared_ptr<FieldChoices> choices) {
    return {[choices](const std::string& code) -> std::optional<std::string> {
                // No check for empty is needed here: without an entry an empty code falls back to
                // itself.
                return choices->textOf(code).value_or(code);
            },
            [choices](const std::string& text) { return choices->codeOf(text).value_or(text); },
            {}};
}

FieldText FieldText::date(std::string serverPattern, std::string shownPattern) {
    // Reading a date through the zone database is costly, and a form asks the same
    // texts after every edit: each direction remembers its last answer.
    struct Formats {
        hv::DateFormatter server, shown;
        std::string lastServer, lastShown;
        std::optional<std::string> shownOfLast;
        std::string serverOfLast;
    };
    // Both formatters read and write in this one zone, so the wall-clock time survives the round
    // trip.
    auto zone = hv::TimeZone::gmt();
    auto f = std::make_shared<Formats>(Formats{hv::DateFormatter(std::move(serverPattern), std::nullopt, zone),
                                               hv::DateFormatter(std::move(shownPattern), std::nullopt, zone),
                                               {}, {}, std::string(), std::string()});
    return {[f](const std::string& text) -> std::optional<std::string> {
                if (text.empty()) return std::string();
                // Empty texts have returned by now, so the empty initial `lastServer` cannot match
                // by accident.
                if (text != f->lastServer) {
                    auto day = f->server.parse(text);
                    f->lastServer = text;
                    // A failed parse is remembered as well, so an unreadable text is not parsed
                    // again; the missing value is what calls for `fallback`.
                    f->shownOfLast = day ? std::optional(f->shown.format(*day)) : std::nullopt;
                }
                return f->shownOfLast;
            },
            [f](const std::string& text) {
                if (text.empty()) return std::string();
                if (text != f->lastShown) {
                    auto day = f->shown.parse(text);
                    f->lastShown = text;
                    f->serverOfLast = day ? f->server.format(*day) : std::string();
                }
                return f->serverOfLast;
            },
            {}};
}

FieldText FieldText::serverDate(std::string shownPattern) {
    // As above, each direction remembers its last answer.
    struct Last {
        std::string pattern;
        std::string server, shownOfServer;
        bool serverReads = true;
        std::string shown, serverOfShown;
    };
    auto last = std::make_shared<Last>();
    last->pattern = std::move(shownPattern);
    return {[last](const std::string& text) -> std::optional<std::string> {
                if (text.empty()) return std::string();
                if (text != last->server) {
                    ServerDate date(text);
                    last->server = text;
                    last->serverReads = date.valid();
                    last->shownOfServer = date.shown(last->pattern);
                }
                // `shownOfServer` is filled even when the date did not read, so this flag decides
                // whether it may be used.
                if (!last->serverReads) return std::nullopt;
                return last->shownOfServer;
            },
            [last](const std::string& text) {
                if (text.empty()) return std::string();
                if (text != last->shown) {
                    last->shown = text;
                    last->serverOfShown = ServerDate::fromShown(text, last->pattern).text();
                }
                return last->serverOfShown;
            },
            {}};
}
