#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "account/LoginViewController.h"
#include "core/NetworkCheck.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "platform/foundation/Record.h"
#include "platform/net/HttpError.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/PagedList.h"

// What the application lists share: the employee's applications of one kind, paged,
// re-read from page 1 each time the list is shown and after a login, and swiped away
// one at a time while open or rejected. Each list states its requests, rows and form.
template <class Record>
class ApplicationListViewController : public hv::TableViewController, public LoginViewControllerDelegate {
public:
    // The delete request of a list and what follows a deletion.
    struct Deletion {
        const char* path;
        const char* idKey;         // the body's one key, holding the record's id
        bool requestedWith;        // the "x-requested-with" header besides the token
        bool checkNetwork;         // "網絡不給力" and nothing sent without network
        bool rereadAfter;          // re-read page 1, else the row goes locally
    };

    ApplicationListViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

    const std::vector<Record>& records() const { return records_; }
    PagedList& pagedList() { return *paged_; }

    void viewDidLoad() override {
        records_.clear();
        paged_ = std::make_shared<PagedList>(pagingOptions(), weak_from_this());
        paged_->onRows = [this](const hv::Json& rows, bool firstPage) {
            auto page = hv::recordsFromJson<Record>(rows);
            if (firstPage) records_ = std::move(page);
            else records_.insert(records_.end(), page.begin(), page.end());
        };
        paged_->loadedCount = [this] { return records_.size(); };
        paged_->onLoaded = [this] { tableView()->reloadData(); };
        paged_->setupRefresh(tableView());
    }
    void viewDidAppear(bool animated) override { paged_->appear(); }
    void backAndSkip(LoginViewController&) override { paged_->beginRefreshing(); }

    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override {
        return path.row < records_.size() && canDelete(records_[path.row]);
    }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override {
        if (style != hv::TableViewCellEditingStyle::Delete || path.row >= records_.size()) return;
        deleteRecord(records_[path.row]);
    }

protected:
    virtual PagedList::Options pagingOptions() const = 0;
    virtual Deletion deletion() const = 0;
    virtual std::optional<long long> idOf(const Record& record) const = 0;
    virtual bool canDelete(const Record& record) const = 0;

    std::vector<Record> records_;

private:
    void deleteRecord(const Record& record) {
        Deletion d = deletion();
        auto id = idOf(record);
        if (!id) return;
        if (d.checkNetwork && !NetworkCheck::isOnline()) {
            MixUtil::showError("網絡不給力");
            return;
        }
        ServerRequest request = ServerRequest::post(d.path);
        request.params(hv::Json{{d.idKey, *id}});
        if (!d.requestedWith) request.plain().withToken(true);
        std::weak_ptr<hv::ViewController> weak = weak_from_this();
        long long deleted = *id;
        request.sendDetached(
            [weak, deleted, reread = d.rereadAfter](const hv::Json&) {
                auto self = std::static_pointer_cast<ApplicationListViewController>(weak.lock());
                if (!self) return;
                if (reread) self->paged_->beginRefreshing();
                else self->removeLocally(deleted);
            },
            [weak](const hv::HttpError& error) {
                if (auto self = weak.lock()) ErrorMessage::showError(error, true, self.get());
            });
    }

    // The row of the deleted record goes, found by its id: a refresh may have moved
    // or dropped it since the swipe.
    void removeLocally(long long id) {
        auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return idOf(r) == id; });
        if (it == records_.end()) return;
        std::size_t row = std::size_t(it - records_.begin());
        records_.erase(it);
        if (records_.empty()) tableView()->reloadRowsAtIndexPaths({hv::IndexPath{0, 0}});
        else tableView()->deleteRowsAtIndexPaths({hv::IndexPath{0, row}});
    }

    std::shared_ptr<PagedList> paged_;
};
