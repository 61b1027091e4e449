/*
 * Fills a sectioned table from one request for the columns and their documents. A showing or a
 * pull leads to queryUnionMenu, whose answer replaces columns_ and reloads the table; a failure
 * leaves the earlier columns on screen. All the table's methods read columns_, and documentAt is
 * the one place that decides whether a row has a document, so drawing and tapping agree. Where
 * there is none, a single notice row stands in, both for an empty column and for an empty list.
 */
#include "union/clubs/UnionPolicyViewController.h"

#include "core/ErrorMessage.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/HtmlDoc.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/lists/InsurancePolicyCell.h"
#include "ui/lists/PagedList.h"
#include "ui/placeholders/NoDataCell.h"

namespace {

constexpr const char* kPolicyDocumentCell = "policyCell";
constexpr const char* kNoNotices = "暫無公告";

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

void UnionPolicyViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("政策宣導");
    tableView()->setSeparatorStyle(hv::TableView::SeparatorStyle::SingleLine);
    // The header has to be attached here, as viewWillAppear looks for it to start the first
    // request.
    PagedList::attachHeader(tableView(), hv::guarded(this, [this] { queryUnionMenu(); }));
}

void UnionPolicyViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The pull's refreshing sends the one request of this showing.
    if (auto header = hv::RefreshHeader::of(*tableView())) header->beginRefreshing();
    else queryUnionMenu();
}

void UnionPolicyViewController::queryUnionMenu() {
    auto reply = ServerRequest::post(kMenuPath)
                     .needsNetwork()
                     .loginOnExpiry()
                     .send(this, &UnionPolicyViewController::menuArrived)
                     .orElse(&UnionPolicyViewController::failed);
    // When nothing was sent, the header is stopped here rather than left spinning for an answer.
    if (!reply.sent()) endRefreshing();
}

void UnionPolicyViewController::menuArrived(const hv::Json& answer) {
    // Replaces the whole list, so a pointer got earlier from documentAt is no longer valid. The
    // reload must follow, because the table's section and row counts come from this list.
    columns_ = WebMenu::listFrom(hv::jsonFind(answer, "webMenuList"));
    tableView()->reloadData();
    endRefreshing();
}

void UnionPolicyViewController::failed(const hv::HttpError& error) {
    endRefreshing();
    ErrorMessage::showError(error, true, this);
}

void UnionPolicyViewController::endRefreshing() {
    if (auto header = hv::RefreshHeader::of(*tableView())) header->endRefreshing();
}

// Every index is checked, since the table also asks about notice rows, which have no document
// behind them. The pointer leads into columns_ and is meant for use at once, not for keeping.
const hv::Json* UnionPolicyViewController::documentAt(hv::IndexPath path) const {
    if (path.section >= columns_.size()) return nullptr;
    const hv::Json& docs = columns_[path.section].htmlDocList;
    // An entry that is not an object still counts as a row in numberOfRowsInSection; here it
    // becomes null, so it shows the notice and does nothing when tapped.
    if (!docs.is_array() || path.row >= docs.size() || !docs[path.row].is_object()) return nullptr;
    return &docs[path.row];
}

std::size_t UnionPolicyViewController::numberOfSectionsInTableView(hv::TableView&) {
    // With no columns there is still one section, so that the notice has a place: section 0 gets
    // one row, documentAt gives null for it, and the row is drawn as the notice.
    return columns_.empty() ? 1 : columns_.size();
}

std::size_t UnionPolicyViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (section >= columns_.size()) return 1;
    const hv::Json& docs = columns_[section].htmlDocList;
    return docs.is_array() && !docs.empty() ? docs.size() : 1;
}

hv::TableViewCellPtr UnionPolicyViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    const hv::Json* doc = documentAt(path);
    if (!doc) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->setUserInteractionEnabled(false);  // there to read, nothing to open
        cell->noDataStrLabel()->setText(kNoNotices);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<InsurancePolicyCell>(table.dequeueReusableCellWithIdentifier(kPolicyDocumentCell));
    if (!cell) cell = std::make_shared<InsurancePolicyCell>(kPolicyDocumentCell);
    const auto record = hv::recordFromJson<HtmlDoc>(*doc);
    cell->policyTitleLabel->setText(record.htmlTitle);
    // Only a web address is fetched: anything else keeps the placeholder.
    // (An empty address also lets go of what a reused row was still fetching.)
    hv::ImageLoader::shared().setImageWithURL(cell->policyImage,
                                              isWebAddress(record.smallImgUrl) ? record.smallImgUrl : std::string(),
                                              hv::Image::named(kPlaceholderImage));
    return cell;
}

std::optional<double> UnionPolicyViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    // The lone notice takes nearly the whole screen, while a notice inside a titled column is 44
    // high like a document's row.
    return columns_.empty() ? hv::Screen::mainSize().height - 100 : 44;
}

std::optional<double> UnionPolicyViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    // The same test as for the row height: the lone notice has no title above it, and
    // viewForHeaderInSection gives no view for it.
    return columns_.empty() ? 0 : 30;
}

hv::ViewPtr UnionPolicyViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section >= columns_.size()) return nullptr;
    const double width = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, 30));
    header->setBackgroundColor(hv::Color::rgb(230, 230, 230));
    auto title = std::make_shared<hv::Label>();
    title->setFrame(hv::Rect(8, 8, width / 2, 16));
    title->setFont(hv::Font::systemFontOfSize(13));
    title->setTextColor(hv::Color::rgb(50, 50, 50, 0.8));
    title->setText(columns_[section].menuName);
    header->addSubview(title);
    return header;
}

void UnionPolicyViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    const hv::Json* doc = documentAt(path);
    if (!doc) return;
    // Passes on the document's JSON as it came, not the HtmlDoc record that the row was drawn
    // from.
    Navigator::push(*this, "Announcement", "DetailViewController", hv::Json{{"htmDoc", *doc}});
}
