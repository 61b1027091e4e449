#include <gtest/gtest.h>

#include "platform/testing/Driver.h"
#include "platform/testing/TextRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/platform/testing/KitScreens.h"

using namespace hv;

TEST(TextRenderer, PrintsASmallScreenWithNumbersInReadingOrder) {
    test::KitApp app;
    auto overlay = ProgressOverlay::showHUDAddedTo(app.window, false);
    overlay->setLabelText("登陸中,請稍後...");
    auto alert = std::make_shared<AlertView>("短信服務", "状态码：1", "確定", std::vector<std::string>{"重試"},
                                             AlertView::Handler{});
    alert->show();

    Rendering r = TextRenderer().render();
    EXPECT_EQ(r.text,
              "== [1] < 首頁 | 登錄 | [2] 註冊 ==\n"
              "歡迎使用\n"
              "[3] field: (工號)\n"
              "[4] field: \"•••\" · [5] field: (驗證碼)\n"  // side by side: one line
              "[6] button: 登錄\n"
              "-- 水果 --\n"  // the list itself takes no tap: no number
              "[7] 蘋果 · 水果 >\n"
              "[8] 梨 · 水果 >\n"
              "-- 蔬菜 --\n"
              "[9] 白菜\n"
              "-- 共3項 --\n"
              "overlay: 登陸中,請稍後... (busy)\n"
              "alert: 短信服務\n"
              "  状态码：1\n"
              "  [10] 確定\n"
              "  [11] 重試\n"
              "tabs: [12] *首頁* | [13] 我的 (3)\n");
    ASSERT_EQ(r.elements.size(), 14u);  // the 13 numbered and the list
    EXPECT_EQ(r.element(8)->kind, ScreenElement::Kind::Row);
    EXPECT_EQ(r.element(8)->text, "梨 · 水果");
    EXPECT_EQ(r.element(8)->indexPath, IndexPath::forRow(1, 0));
    EXPECT_EQ(r.element(11)->index, 1u);
    EXPECT_EQ(r.element(13)->kind, ScreenElement::Kind::Tab);

    // The same tree prints the same text; a change shows in the next rendering.
    EXPECT_EQ(TextRenderer().render().text, r.text);
    alert->tapButtonAtIndex(0);
    overlay->hide(false);
    app.form->login->setEnabled(false);
    app.form->login->setSelected(true);
    app.form->userNo->setText("a0001");
    std::string again = TextRenderer().render().text;
    EXPECT_NE(again.find("[3] field: \"a0001\"\n"), std::string::npos) << again;
    EXPECT_NE(again.find("[6] button: 登錄 (disabled) (selected)\n"), std::string::npos) << again;
    EXPECT_EQ(again.find("alert:"), std::string::npos);
    EXPECT_EQ(again.find("overlay:"), std::string::npos);
}

TEST(TextRenderer, HidesTheTabBarAndBackButtonWhereTheScreenSaysSo) {
    test::KitApp app;
    auto detail = std::make_shared<ViewController>();
    detail->setTitle("詳情");
    detail->setHidesBottomBarWhenPushed(true);
    detail->navigationItem().setHidesBackButton(true);
    app.nav->pushViewController(detail, false);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(TextRenderer().render().text, "== 詳情 ==\n");
}

// Server text reaches the terminal only as visible characters: no escape sequence,
// carriage return, C1 control or bidirectional override gets through.
TEST(TextRenderer, ControlCharactersInTextsAreShownEscaped) {
    test::KitApp app;
    app.form->setTitle("\x1b]0;owned\x07登錄");
    app.form->welcome->setText("\x1b[31mred\rover\x7f \xc2\x9b" "2J\tend 王\u202egpj.exe \u2066甲\u2069\u2014");
    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("| \\x1b]0;owned\\x07登錄 |"), std::string::npos) << text;
    // A label's tab is room it lays out: it reads as a blank.
    EXPECT_NE(text.find("\\x1b[31mred\\x0dover\\x7f \\u009b2J end 王\\u202egpj.exe \\u2066甲\\u2069\u2014\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\u202e"), std::string::npos);
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\n' || c == '\t') << int(u);
        EXPECT_NE(u, 0x7f);
    }
    EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos);
}

// The bidirectional marks reorder the characters about them as the overrides do: each is
// shown escaped, and the letters beside it are kept whole.
TEST(TextRenderer, BidirectionalMarksAreShownEscaped) {
    struct Case {
        const char* text;
        const char* shown;
        const char* raw;
    } cases[] = {
        {"甲\u200e乙", "甲\\u200e乙", "\u200e"},
        {"甲\u200f乙", "甲\\u200f乙", "\u200f"},
        {"甲\u061c乙", "甲\\u061c乙", "\u061c"},
        {"\u0627\u0644", "\u0627\u0644", nullptr},  // Arabic letters next to the mark's bytes stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        test::KitApp app;
        app.form->welcome->setText(c.text);
        const std::string text = TextRenderer().render().text;
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        if (c.raw) EXPECT_EQ(text.find(c.raw), std::string::npos) << text;
    }
}

TEST(TextRenderer, NamesWhatAPersonSeesAndNumbersOnlyWhatTakesTouches) {
    test::KitApp app;
    auto screen = std::make_shared<ViewController>();
    screen->setTitle("資料");
    app.nav->pushViewController(screen, false);
    auto root = screen->view();
    int taps = 0;
    auto tap = [&taps] { return std::make_shared<TapGestureRecognizer>([&taps](GestureRecognizer&) { ++taps; }); };

    auto photo = std::make_shared<ImageView>(Image::named("head_photo@2x.png"));
    photo->setFrame({10, 10, 60, 60});
    photo->setAccessibilityIdentifier("headImageView");
    photo->setUserInteractionEnabled(true);
    photo->addGestureRecognizer(tap());
    root->addSubview(photo);

    auto area = std::make_shared<View>(Rect(100, 10, 40, 40));  // an area showing only a picture
    area->setAccessibilityIdentifier("weatherArea");
    area->addSubview(std::make_shared<ImageView>(Image::named("weather")));
    area->addGestureRecognizer(tap());
    root->addSubview(area);

    auto message = std::make_shared<Button>(Button::Type::Custom);
    message->setFrame({10, 100, 30, 30});
    message->setImage(Image::named("msg"));
    message->setAccessibilityIdentifier("msgBtn");
    root->addSubview(message);

    auto dot = std::make_shared<Button>(Button::Type::Custom);  // an indicator: shows, takes nothing
    dot->setFrame({10, 150, 8, 8});
    dot->setImage(Image::named("circle_indecator"));
    dot->setUserInteractionEnabled(false);
    root->addSubview(dot);

    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("] tap: picture head photo · ["), std::string::npos) << text;  // one row: one line
    EXPECT_NE(text.find("] tap: picture weather\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] button: picture msg\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npicture circle indecator\n"), std::string::npos) << text;  // no number
    for (const char* internal : {"headImageView", "weatherArea", "msgBtn", "(button)", "View"})
        EXPECT_EQ(text.find(internal), std::string::npos) << internal << "\n" << text;

    // A bare screen says plainly that it is not built.
    app.nav->pushViewController(std::make_shared<ViewController>(), false);
    EXPECT_NE(TextRenderer().render().text.find("(this screen is not built yet)"), std::string::npos);
}

namespace {

// A pushed screen of the kit app with views placed by hand.
struct HandBuiltScreen {
    test::KitApp app;
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();

    explicit HandBuiltScreen(const char* title) {
        screen->setTitle(title);
        app.nav->pushViewController(screen, false);
        RunLoop::main().runUntilIdle();
    }
    template <class V>
    std::shared_ptr<V> place(std::shared_ptr<V> v, Rect frame, View* into = nullptr) {
        v->setFrame(frame);
        (into ? *into : *screen->view()).addSubview(v);
        return v;
    }
    static std::shared_ptr<Label> label(const char* text) {
        auto l = std::make_shared<Label>();
        l->setText(text);
        return l;
    }
};

}  // namespace

// A field prints with what stands beside it: its caption (its own left view, else the
// label left of it on its row), the mark on its right and a hint laid over it; the
// labels so taken do not print again, and the field is named by its caption.
TEST(TextRenderer, FieldsPrintWithTheirCaptionsMarksAndHints) {
    HandBuiltScreen s("申請");
    auto number = s.place(std::make_shared<TextField>(), {15, 100, 345, 30});
    number->setLeftView(HandBuiltScreen::label("工號:"));
    number->setLeftViewMode(TextFieldViewMode::Always);
    auto check = std::make_shared<ImageView>(Image::named("check16"));
    check->setFrame({0, 0, 15, 16});
    check->setAccessibilityLabel("✓");
    number->setRightView(check);
    number->setRightViewMode(TextFieldViewMode::Always);
    number->setText("A0001");

    auto row = s.place(std::make_shared<View>(), {0, 140, 375, 40});
    s.place(HandBuiltScreen::label("姓名"), {15, 5, 80, 30}, row.get());
    auto name = s.place(std::make_shared<TextField>(), {100, 5, 260, 30}, row.get());
    name->setPlaceholder("請輸入姓名");
    s.place(HandBuiltScreen::label("由至少2位漢字組成"), {100, 5, 260, 30}, row.get());
    // A decorative picture on the right, named by nobody, is no mark.
    auto arrow = std::make_shared<ImageView>(Image::named("arrowRight"));
    arrow->setFrame({0, 0, 15, 16});
    name->setRightView(arrow);
    name->setRightViewMode(TextFieldViewMode::Always);
    // An empty text box shows its hint until something is written in it.
    auto reason = s.place(std::make_shared<TextView>(), {15, 200, 345, 60});
    reason->setPlaceholder("不超過200個字");

    Rendering r = TextRenderer().render();
    EXPECT_NE(r.text.find("] text: (不超過200個字)\n"), std::string::npos) << r.text;
    reason->setText("夜班加開班車");
    EXPECT_NE(TextRenderer().render().text.find("] text: \"夜班加開班車\"\n"), std::string::npos);
    EXPECT_NE(r.text.find("] field 工號: \"A0001\" ✓\n"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("] field 姓名: (請輸入姓名) — 由至少2位漢字組成\n"), std::string::npos) << r.text;
    for (const char* apart : {"\n姓名", "\n由至少2位漢字組成", "arrow"})
        EXPECT_EQ(r.text.find(apart), std::string::npos) << apart << "\n" << r.text;

    Driver driver;
    EXPECT_TRUE(driver.type("姓名", "李美麗"));
    EXPECT_EQ(name->text(), "李美麗");
    number->setEnabled(false);
    ActionResult refused = driver.type("工號", "A0002");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.find("''"), std::string::npos) << refused.message;  // named, never blank
    EXPECT_NE(refused.message.find("'工號'"), std::string::npos) << refused.message;
}

// A box of several lines takes its caption from the label on its left, else from the
// one right above it with nothing between, as a form heads it; typing finds it by it.
TEST(TextRenderer, ATextViewIsNamedByItsCaptionBesideOrAboveIt) {
    HandBuiltScreen s("申請");
    s.place(HandBuiltScreen::label("投訴內容:"), {15, 100, 100, 30});
    auto complaint = s.place(std::make_shared<TextView>(), {120, 100, 240, 60});
    s.place(HandBuiltScreen::label("申請原因:"), {15, 180, 100, 20});
    auto reason = s.place(std::make_shared<TextView>(), {15, 204, 345, 60});
    // A label with a button between it and the box below heads the button, not the box.
    s.place(HandBuiltScreen::label("附件上傳:"), {15, 280, 100, 20});
    auto add = s.place(std::make_shared<Button>(), {15, 302, 100, 20});
    add->setTitle("添加附件");
    add->addTarget(ControlEvent::TouchUpInside, [](Control&) {});
    auto note = s.place(std::make_shared<TextView>(), {15, 324, 345, 60});
    // A label far above is no caption either.
    s.place(HandBuiltScreen::label("備註:"), {15, 400, 100, 20});
    auto remark = s.place(std::make_shared<TextView>(), {15, 460, 345, 60});

    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("] text 投訴內容: \"\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] text 申請原因: \"\"\n"), std::string::npos) << text;
    for (const char* apart : {"\n投訴內容", "\n申請原因", "text 附件上傳", "text 備註"})
        EXPECT_EQ(text.find(apart), std::string::npos) << apart << "\n" << text;
    EXPECT_NE(text.find("\n附件上傳:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n備註:\n"), std::string::npos) << text;

    Driver driver;
    EXPECT_TRUE(driver.type("申請原因", "辦理簽證"));
    EXPECT_TRUE(driver.type("投訴內容", "熱水不夠"));
    EXPECT_EQ(reason->text(), "辦理簽證");
    EXPECT_EQ(complaint->text(), "熱水不夠");
    EXPECT_EQ(note->text(), "");
    EXPECT_EQ(remark->text(), "");
}

// Of two fields of one caption, a person names the one they mean by what it shows.
TEST(TextRenderer, AFieldOfACaptionTwoShareIsNamedByWhatItShows) {
    HandBuiltScreen s("身份信息");
    auto address = s.place(std::make_shared<TextField>(), {100, 100, 260, 30});
    address->setLeftView(HandBuiltScreen::label("修改為:"));
    address->setLeftViewMode(TextFieldViewMode::Always);
    address->setText("民治街道200號");
    auto nation = s.place(std::make_shared<TextField>(), {100, 160, 260, 30});
    nation->setLeftView(HandBuiltScreen::label("修改為:"));
    nation->setLeftViewMode(TextFieldViewMode::Always);
    nation->setPlaceholder("請點擊進行選擇");

    Driver driver;
    auto tapped = driver.tap("請點擊進行選擇");
    EXPECT_TRUE(tapped) << tapped.message;
    EXPECT_TRUE(nation->isEditing());
    EXPECT_FALSE(address->isEditing());
    EXPECT_TRUE(driver.tap("民治街道200號"));
    EXPECT_TRUE(address->isEditing());
}

// A thumbnail the app names reads by its name; one still showing the stand-in says so,
// as a person sees the grey box instead of the photo, and still answers to its name.
TEST(TextRenderer, ANamedPictureShowingTheStandInSaysSo) {
    HandBuiltScreen s("評論");
    int taps = 0;
    const auto thumbnail = [&](const char* picture, const char* label, double x) {
        auto view = s.place(std::make_shared<ImageView>(Image::named(picture)), {x, 100, 57, 62});
        view->setAccessibilityLabel(label);
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&taps](GestureRecognizer&) { ++taps; }));
    };
    thumbnail("0123456789abcdef0123456789abcdef.jpg", "附件1", 14);
    thumbnail("placeholder", "附件2", 85);
    const std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("] tap: 附件1 · ["), std::string::npos) << text;
    EXPECT_NE(text.find("] tap: 附件2 (placeholder)\n"), std::string::npos) << text;
    EXPECT_TRUE(Driver().tap("附件2"));
    EXPECT_EQ(taps, 1);
}

// Pictures go by the name the app gives them; without one, by their picture's name in
// words, and a downloaded picture (a cache key) is a photo. A bar item that does
// nothing shows without a number.
TEST(TextRenderer, PicturesGoByTheirLabels) {
    HandBuiltScreen s("附件");
    int adds = 0;
    auto add = s.place(std::make_shared<Button>(), {14, 100, 57, 62});
    add->setImage(Image::named("zengjiab"));
    add->setAccessibilityLabel("添加附件");
    add->addTarget(ControlEvent::TouchUpInside, [&adds](Control&) { ++adds; });
    auto thumbnail = s.place(std::make_shared<ImageView>(Image::named("6.png")), {85, 100, 57, 62});
    thumbnail->setAccessibilityLabel("附件1");
    auto cached = s.place(std::make_shared<ImageView>(Image::named("0123456789abcdef0123456789abcdef.jpg")),
                          {14, 200, 100, 100});
    cached->setUserInteractionEnabled(true);
    cached->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {}));
    s.screen->navigationItem().setLeftBarButtonItem(BarButtonItem::withImage("weather"));

    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("== picture weather | 附件 =="), std::string::npos) << text;  // no number: it does nothing
    EXPECT_NE(text.find("] button: 添加附件 · 附件1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] tap: picture photo\n"), std::string::npos) << text;
    for (const char* file : {"zengjiab", "0123456789abcdef", "picture 6"})
        EXPECT_EQ(text.find(file), std::string::npos) << file << "\n" << text;
    Driver driver;
    EXPECT_TRUE(driver.tap("添加附件"));
    EXPECT_EQ(adds, 1);
}

// A bar item tinted apart from its bar (a kept favourite's star) stands out on the
// phone; the printed bar marks it, and only it.
TEST(TextRenderer, ABarItemTintedApartFromItsBarReadsTinted) {
    test::KitApp app;
    app.nav->navigationBar().setTintColor(Color::white());
    struct Case {
        const char* name;
        Color tint;
        bool tinted;
    } const cases[] = {
        {"an item of the bar's own tint", Color::clear(), false},
        {"an item tinted as the bar is", Color::white(), false},
        {"an item tinted apart", Color::rgb(255, 128, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto star = BarButtonItem::withImage("shoucang", BarButtonItem::Style::Plain, [](BarButtonItem&) {});
        star->setAccessibilityLabel("收藏");
        star->setTintColor(c.tint);
        app.form->navigationItem().setRightBarButtonItems({star});
        const std::string text = TextRenderer().render().text;
        const std::string bar = text.substr(0, text.find('\n'));
        EXPECT_NE(bar.find(c.tinted ? "收藏 (tinted) ==" : "收藏 =="), std::string::npos) << bar;
    }
}

// A former price is struck through on the phone; here it reads between tildes, and a
// label struck only in part marks only that part.
TEST(TextRenderer, StruckThroughTextReadsBetweenTildes) {
    HandBuiltScreen s("商品");
    TextAttributes struck;
    struck.strikethrough = true;
    s.place(HandBuiltScreen::label(""), {10, 100, 100, 20})->setAttributedText(AttributedText("¥30", struck));
    AttributedText both("現價¥20 原價¥30");
    both.addAttributes(Range{8, 3}, struck);
    s.place(HandBuiltScreen::label(""), {10, 130, 300, 20})->setAttributedText(both);
    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("~~¥30~~\n現價¥20 原價~~¥30~~\n"), std::string::npos) << text;
}

// A form that ends the typing on a tap beside its fields takes taps only while the
// keyboard is up: its fields keep their own lines and numbers, and the area reads last.
TEST(TextRenderer, AnAreaHoldingAFormKeepsTheFormsLinesAndNumbers) {
    HandBuiltScreen s("投訴");
    auto form = s.place(std::make_shared<View>(), {0, 64, 375, 400});
    s.place(HandBuiltScreen::label("投訴人:"), {10, 10, 80, 30}, form.get());
    auto kind = s.place(std::make_shared<TextField>(), {100, 50, 200, 30}, form.get());
    s.place(HandBuiltScreen::label("投訴類型:"), {10, 50, 80, 30}, form.get());
    auto add = s.place(std::make_shared<Button>(), {10, 100, 100, 30}, form.get());
    add->setTitle("添加附件");
    const std::string before = TextRenderer().render().text;
    form->setAccessibilityLabel("收起鍵盤");
    form->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {}));
    const std::string after = TextRenderer().render().text;
    for (const char* line : {"[2] field 投訴類型: \"\"\n", "[3] button: 添加附件\n"}) {
        EXPECT_NE(before.find(line), std::string::npos) << line << before;
        EXPECT_NE(after.find(line), std::string::npos) << line << after;
    }
    EXPECT_NE(after.find("[3] button: 添加附件\n[4] tap: 收起鍵盤\n"), std::string::npos) << after;
}

// An area one taps that shows its name in a label (a filter's title beside its arrow)
// reads once, as the area; a second label in it still reads on its own.
TEST(TextRenderer, AnAreaNamedByItsLabelSaysTheNameOnce) {
    HandBuiltScreen s("商家");
    int taps = 0;
    for (double x : {0.0, 125.0}) {
        auto area = s.place(std::make_shared<View>(), {x, 100, 125, 40});
        area->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&taps](GestureRecognizer&) { ++taps; }));
        s.place(HandBuiltScreen::label(x == 0 ? "全部分類" : "全城"), {10, 10, 80, 20}, area.get());
        if (x > 0) s.place(HandBuiltScreen::label("3家"), {90, 10, 30, 20}, area.get());
    }
    Rendering r = TextRenderer().render();
    EXPECT_NE(r.text.find("] tap: 全部分類 · [3] tap: 全城 · 3家\n"), std::string::npos) << r.text;
    Driver driver;
    ASSERT_TRUE(driver.tap("全部分類").ok);
    EXPECT_EQ(taps, 1);
}

namespace {

// A PNG header the reader accepts (3 x 2): a picture that came from outside the app.
std::vector<unsigned char> outsidePng() {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0dIHDR", 8);
    png += std::string("\0\0\0\x03\0\0\0\x02", 8);
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return {png.begin(), png.end()};
}

// Two rows: a club with its downloaded logo, and an option that is only a picture.
class PhotoRows : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    std::shared_ptr<TableView> table;
    std::vector<std::size_t> chosen;
    int photoTaps = 0;

    void viewDidLoad() override {
        setTitle("相片");
        table = std::make_shared<TableView>(Rect(0, 64, 375, 400));
        table->setRowHeight(110);
        table->setDataSource(std::dynamic_pointer_cast<TableViewDataSource>(shared_from_this()));
        table->setDelegate(std::dynamic_pointer_cast<TableViewDelegate>(shared_from_this()));
        view()->addSubview(table);
        table->reloadData();
    }
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return 2; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath p) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "photo");
        auto photo = std::make_shared<ImageView>(Image::fromData(outsidePng()));
        photo->setFrame({10, 5, 100, 100});
        photo->setUserInteractionEnabled(true);
        photo->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { ++photoTaps; }));
        cell->contentView()->addSubview(photo);
        if (p.row == 0) {
            auto box = std::make_shared<Label>(Rect(115, 5, 10, 20));
            box->setText("☐");
            cell->contentView()->addSubview(box);
            auto name = std::make_shared<Label>(Rect(130, 5, 200, 20));
            name->setText("羽毛球社");
            cell->contentView()->addSubview(name);
        } else {
            cell->setAccessibilityLabel("選項B");
        }
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath p) override { chosen.push_back(p.row); }
};

}  // namespace

// A photo from outside the app never reads as its file: it reads as the row it stands
// in. A row that shows only a picture is numbered by the name the screen gave it, and
// tapping that name chooses the row rather than opening the picture.
TEST(TextRenderer, PhotosReadAsTheirRowsAndAPictureOnlyRowIsChosenByItsName) {
    test::KitApp app;
    auto screen = std::make_shared<PhotoRows>();
    app.nav->pushViewController(screen, false);
    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("] ☐ · 羽毛球社\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] tap: photo of 羽毛球社"), std::string::npos) << text;
    EXPECT_NE(text.find("] 選項B\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("picture photo"), std::string::npos) << text;
    Driver driver;
    EXPECT_TRUE(driver.tap("選項B"));
    // A name the row shows whole among its texts picks the row, not the photo named after it.
    auto tapped = driver.tap("羽毛球社");
    EXPECT_TRUE(tapped) << tapped.message;
    EXPECT_EQ(screen->chosen, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(screen->photoTaps, 0);
}

// Only what a person can see prints: a menu over the whole window hides the screen,
// its bars and its tabs; a panel waiting below the screen's edge is not there; a row
// that scrolls sideways past the edge says there is more.
TEST(TextRenderer, PrintsOnlyWhatIsInSight) {
    HandBuiltScreen s("首頁");
    s.place(std::make_shared<Button>(), {15, 100, 100, 30})->setTitle("底下的按鈕");
    auto panel = s.place(std::make_shared<View>(), {0, Screen::bounds().height(), 375, 100});
    s.place(std::make_shared<Button>(), {10, 10, 100, 30}, panel.get())->setTitle("發送");
    auto strip = s.place(std::make_shared<ScrollView>(), {0, 200, 375, 40});
    strip->setContentSize({800, 40});
    for (int i = 0; i < 8; ++i)
        s.place(std::make_shared<Button>(), {100.0 * i, 0, 100, 40}, strip.get())->setTitle("欄目" + std::to_string(i));

    std::string text = TextRenderer().render().text;
    EXPECT_NE(text.find("button: 欄目3 · (→ more)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("欄目4"), std::string::npos) << text;
    EXPECT_EQ(text.find("發送"), std::string::npos) << text;

    auto menu = std::make_shared<View>(Screen::bounds());
    menu->setBackgroundColor(Color::rgb(255, 255, 255, 0.95));
    s.place(HandBuiltScreen::label("加班請假"), {80, 100, 200, 40}, menu.get());
    s.place(std::make_shared<Button>(), {0, 150, 125, 100}, menu.get())->setTitle("請假申請");
    s.app.window->addSubview(menu);
    text = TextRenderer().render().text;
    EXPECT_EQ(text, "加班請假\n[1] button: 請假申請\n");
}
