#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/forms/FieldChoices.h"
#include "ui/forms/FieldRule.h"
#include "ui/forms/FieldSet.h"
#include "ui/forms/FieldText.h"
#include "ui/forms/FieldWidget.h"

// A form's fields declared once: each binds a widget to a member of the record (or to a
// reader and a writer), with how the server's text is shown, the rows it offers, its
// rules and when it takes part. Filling the form, the question whether the person changed
// anything, the record to save, the rules and the editing state all follow from it.
//
//     fields_.add(marriageDate, &CertificateApplication::registDate, FieldText::serverDate(kShown),
//                 FieldRule::required("請選擇登記日期")).onlyWhen(marriage);
template <class Record>
class FieldMap : public FieldSet {
public:
    using Reader = std::function<std::string(const Record&)>;
    using Writer = std::function<void(Record&, const std::string& server)>;

    class Field {
    public:
        // Takes part only while `applies` holds (a block the form shows for some answers):
        // it is filled and saved empty otherwise, and neither checked nor compared.
        Field& onlyWhen(std::function<bool()> applies) {
            applies_ = std::move(applies);
            return *this;
        }
        // The person may change it only while `editable` holds (and the form is editable).
        Field& editableWhen(std::function<bool()> editable) {
            editable_ = std::move(editable);
            return *this;
        }
        // The text shown on a new form and while the field does not take part.
        Field& blank(std::string text) {
            blank_ = std::move(text);
            return *this;
        }
        // Besides the shown text, the code of the chosen row goes to `member`.
        Field& codeInto(std::string Record::*member) {
            code_ = member;
            return *this;
        }
        Field& rule(FieldRule rule) {
            rules_.push_back(std::move(rule));
            return *this;
        }
        Field& offers(std::shared_ptr<FieldChoices> choices) {
            choices_ = std::move(choices);
            return *this;
        }

        const FieldWidget& widget() const { return widget_; }
        const std::shared_ptr<FieldChoices>& choices() const { return choices_; }
        bool applies() const { return !applies_ || applies_(); }
        std::string text() const { return widget_.text(); }

    private:
        friend class FieldMap;
        FieldWidget widget_;
        Reader read_;
        Writer write_;
        FieldText format_ = FieldText::plain();
        std::vector<FieldRule> rules_;
        std::shared_ptr<FieldChoices> choices_;
        std::function<bool()> applies_, editable_;
        std::string blank_;
        std::string Record::*code_ = nullptr;

        void apply(FieldText format) { format_ = std::move(format); }
        void apply(FieldRule rule) { rules_.push_back(std::move(rule)); }
        void apply(std::shared_ptr<FieldChoices> choices) {
            // Rows that hold codes are shown by their texts unless the field says otherwise.
            choices_ = std::move(choices);
        }
        std::optional<std::string> shownOf(const Record& record) const { return format_.shown(read_(record)); }
    };

    // A field over a text member, with any of: a FieldText, a FieldRule, a FieldChoices.
    template <class... Extras>
    Field& add(FieldWidget widget, std::string Record::*member, Extras&&... extras) {
        return add(std::move(widget), [member](const Record& r) { return r.*member; },
                   [member](Record& r, const std::string& server) { r.*member = server; },
                   std::forward<Extras>(extras)...);
    }
    // A field over a reader and a writer of the record (a value spread over members).
    template <class... Extras>
    Field& add(FieldWidget widget, Reader read, Writer write, Extras&&... extras) {
        Field& field = fields_.emplace_back();
        field.widget_ = std::move(widget);
        field.read_ = std::move(read);
        field.write_ = std::move(write);
        (field.apply(std::forward<Extras>(extras)), ...);
        return field;
    }

    // Shows the record; fields that do not take part show their blank text. Fields fill in
    // the order added, so a field's `onlyWhen` may read the fields above it.
    void fill(const Record& record) const {
        for (const auto& f : fields_)
            f.widget_.setText(f.applies() ? f.shownOf(record).value_or(f.format_.fallback) : f.blank_);
    }
    // A new, empty form.
    void clear() const {
        for (const auto& f : fields_) f.widget_.setText(f.blank_);
    }
    // Whether what the fields taking part show differs from the record.
    bool differs(const Record& record) const {
        for (const auto& f : fields_) {
            if (!f.applies()) continue;
            auto shown = f.shownOf(record);
            if (!shown || *shown != f.widget_.text()) return true;
        }
        return false;
    }
    // Whether anything was entered on a new form.
    bool anyEntered() const {
        for (const auto& f : fields_)
            if (f.applies() && f.widget_.text() != f.blank_) return true;
        return false;
    }
    // Writes the shown texts into `record`: fields that do not take part first, as empty,
    // so that two fields sharing a member (one per answer) leave the shown one's text.
    void assemble(Record& record) const {
        for (const auto& f : fields_)
            if (!f.applies()) {
                f.write_(record, std::string());
                if (f.code_) record.*(f.code_) = std::string();
            }
        for (const auto& f : fields_) {
            if (!f.applies()) continue;
            std::string shown = f.widget_.text();
            f.write_(record, f.format_.server(shown));
            if (f.code_ && f.choices_)
                if (auto code = f.choices_->codeOf(shown)) record.*(f.code_) = *code;
        }
    }
    // The message of the first rule that fails among the fields taking part.
    std::optional<std::string> firstFailure() const {
        for (const auto& f : fields_) {
            if (!f.applies()) continue;
            const std::string shown = f.widget_.text();
            for (const auto& rule : f.rules_)
                if (!rule.passes(shown)) return rule.message;
        }
        return std::nullopt;
    }
    bool complete() const override { return !firstFailure(); }
    // The message of the first rule that fails for the field shown by `view`, when it takes part.
    std::optional<std::string> failureOf(const void* view) const {
        const Field* f = fieldOf(view);
        if (!f || !f->applies()) return std::nullopt;
        const std::string shown = f->widget_.text();
        for (const auto& rule : f->rules_)
            if (!rule.passes(shown)) return rule.message;
        return std::nullopt;
    }

    void setEditable(bool editable) const override {
        for (const auto& f : fields_) f.widget_.setEditable(editable && (!f.editable_ || f.editable_()));
    }
    void setColor(hv::Color color) const override {
        for (const auto& f : fields_) f.widget_.setColor(color);
    }
    void setColor(hv::Color color, hv::Color locked) const override {
        for (const auto& f : fields_) f.widget_.setColor(!f.editable_ || f.editable_() ? color : locked);
    }
    // The field shown by `view`, or null.
    const Field* fieldOf(const void* view) const {
        for (const auto& f : fields_)
            if (f.widget_.view == view) return &f;
        return nullptr;
    }
    // Asks every code table the fields offer; `failed` hears each one that could not be had.
    void askChoices(std::function<void()> arrived = {},
                    std::function<void(const hv::HttpError&)> failed = {}) const {
        for (const auto& f : fields_)
            if (f.choices_) f.choices_->ask(arrived, failed);
    }
    std::size_t size() const { return fields_.size(); }

private:
    std::deque<Field> fields_;  // stable addresses: `add` hands out references
};
