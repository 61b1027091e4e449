#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hv {
struct HttpError;
}

// The rows a field offers in its picker: each a code the server stores and the text the
// person reads, in the order to show. Fixed in the code, or a server code table that
// arrives once it is asked for (an empty list until then, so a picker offers only what
// has arrived).
class FieldChoices : public std::enable_shared_from_this<FieldChoices> {
public:
    struct Row {
        std::string code;
        std::string text;
    };

    static std::shared_ptr<FieldChoices> fixed(std::vector<Row> rows);
    // Rows of a code table; ask() fetches them through the code-table service.
    static std::shared_ptr<FieldChoices> codeTable(std::string table, std::string column);

    // Fetches a code table's rows (once; nothing for fixed rows). `arrived` runs when
    // they are in, `failed` when the table could not be had, while this list lives.
    void ask(std::function<void()> arrived = {}, std::function<void(const hv::HttpError&)> failed = {});
    bool loaded() const { return loaded_; }
    // Rows that arrived by another road (a screen's own look-up).
    void setRows(std::vector<Row> rows) {
        rows_ = std::move(rows);
        loaded_ = true;
    }

    const std::vector<Row>& rows() const { return rows_; }
    std::vector<std::string> texts() const;
    std::optional<std::string> textOf(const std::string& code) const;
    std::optional<std::string> codeOf(const std::string& text) const;

    FieldChoices() = default;

private:
    std::vector<Row> rows_;
    std::string table_, column_;
    bool loaded_ = false;
};
