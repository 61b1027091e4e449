#include "ui/forms/FieldText.h"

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
                if (code.empty()) return std::string();
                return choices->textOf(code);
            },
            [choices](const std::string& text) { return text.empty() ? text : choices->codeOf(text).value_or(""); },
            {}};
}

FieldText FieldText::date(std::string serverPattern, std::string shownPattern) {
    auto zone = hv::TimeZone::gmt();
    auto server = std::make_shared<hv::DateFormatter>(std::move(serverPattern), std::nullopt, zone);
    auto shown = std::make_shared<hv::DateFormatter>(std::move(shownPattern), std::nullopt, zone);
    return {[server, shown](const std::string& text) -> std::optional<std::string> {
                if (text.empty()) return std::string();
                auto day = server->parse(text);
                if (!day) return std::nullopt;
                return shown->format(*day);
            },
            [server, shown](const std::string& text) {
                auto day = shown->parse(text);
                return day ? server->format(*day) : std::string();
            },
            {}};
}
