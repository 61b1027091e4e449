#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "account/LoginViewController.h"
#include "core/NetworkCheck.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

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
        bool checkNetwork;         // the network message and nothing sent without network
        bool rereadAfter;          // re-read page 1, else the row goes locally
    };

    ApplicationListViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

    const std::vector<Record>& records() const { return list_->rows(); }
    PagedList& pagedList() { return list_->paging(); }

    void viewDidLoad() override {
        list_ = RecordList<Record>::paged(*this, listOptions());
        list_->id = [this](const Record& record) { return idOf(record); };
    }
    void viewDidAppear(bool animated) override { list_->appear(); }
    void backAndSkip(LoginViewController&) override { list_->refresh(); }

    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override {
        const Record* record = list_->at(path);
        return record && canDelete(*record);
    }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override {
        const Record* record = list_->at(path);
        if (style != hv::TableViewCellEditingStyle::Delete || !record) return;
        deleteRecord(*record);
    }

protected:
    // Where the pages come from, the empty row and its height.
    virtual ListModel::Options listOptions() const = 0;
    virtual Deletion deletion() const = 0;
    virtual std::optional<long long> idOf(const Record& record) const = 0;
    virtual bool canDelete(const Record& record) const = 0;

    std::shared_ptr<RecordList<Record>> list_;

private:
    void deleteRecord(const Record& record) {
        Deletion d = deletion();
        auto id = idOf(record);
        if (!id) return;
        ServerRequest request = ServerRequest::post(d.path);
        if (d.checkNetwork) request.needsNetwork();
        request.params(hv::Json{{d.idKey, *id}});
        if (!d.requestedWith) request.plain().withToken(true);
        long long deleted = *id;
        // The row of the deleted record goes, found by its id: a refresh may have
        // moved or dropped it since the swipe.
        request.loginOnExpiry().send(this, [this, deleted, reread = d.rereadAfter](const hv::Json&) {
            if (reread) list_->refresh();
            else list_->removeId(deleted);
        });
    }
};
