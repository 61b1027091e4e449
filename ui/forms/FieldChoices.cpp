/*
 * Holds pairs of code and text, given at once or fetched through the shared code-table service on
 * `ask`, and translates between the two by searching in row order. Until a fetch succeeds the list
 * is empty and look-ups find nothing.
 */
#include "ui/forms/FieldChoices.h"

#include "core/CodeTables.h"

std::shared_ptr<FieldChoices> FieldChoices::fixed(std::vector<Row> rows) {
    auto choices = std::make_shared<FieldChoices>();
    choices->rows_ = std::move(rows);
    choices->loaded_ = true;
    return choices;
}

std::shared_ptr<FieldChoices> FieldChoices::codeTable(std::string table, std::string column) {
    auto choices = std::make_shared<FieldChoices>();
    choices->table_ = std::move(table);
    choices->column_ = std::move(column);
    return choices;
}

void FieldChoices::ask(std::function<void()> arrived, std::function<void(const hv::HttpError&)> failed) {
    // Fixed rows have no table name; for them and for rows already in, `arrived` runs before `ask`
    // returns.
    if (table_.empty() || loaded_) {
        if (arrived) arrived();
        return;
    }
    std::weak_ptr<FieldChoices> weak = weak_from_this();
    CodeTables::shared().get(table_, column_, weak, [this, arrived](const CodeTables::Entries& entries) {
        // Two calls made before the first answer both fetch, so clearing keeps the second answer
        // from doubling the rows.
        rows_.clear();
        for (const auto& entry : entries) rows_.push_back({entry.columnValue, entry.valueDesc});
        loaded_ = true;
        if (arrived) arrived();
    }, std::move(failed));
}

std::vector<std::string> FieldChoices::texts() const {
    std::vector<std::string> texts;
    texts.reserve(rows_.size());
    for (const auto& row : rows_) texts.push_back(row.text);
    return texts;
}

std::optional<std::string> FieldChoices::textOf(const std::string& code) const {
    for (const auto& row : rows_)
        if (row.code == code) return row.text;
    return std::nullopt;
}

// When rows share a text, the first one's code is returned.
std::optional<std::string> FieldChoices::codeOf(const std::string& text) const {
    for (const auto& row : rows_)
        if (row.text == text) return row.code;
    return std::nullopt;
}
