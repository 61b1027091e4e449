/*
 * Turns a code into its text and back through a shared table; whatever the table lacks passes
 * unchanged.
 */
#include "profile/forms/ChangeField.h"

FieldText ChangeField::codeText(std::shared_ptr<FieldChoices> choices) {
    return {[choices](const std::string& code) -> std::optional<std::string> {
                return choices->textOf(code).value_or(code);
            },
            [choices](const std::string& text) { return choices->codeOf(text).value_or(text); },
            {}};
}
