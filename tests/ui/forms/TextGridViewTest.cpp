/*
 * Checks a grid whose cells are buttons, together with the helpers that make and alter cell
 * pictures. In most tests a builder is given its records, colours and action target first, and
 * startCreatWithWidths then makes the view; one test feeds the view from a data source and
 * delegate instead. The view is added to a host before its frame and cells are read. Cells are
 * addressed by column first and row second, and in the builder's grids row 0 is the title row.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/draw/ImagePixels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/forms/CellImages.h"
#include "ui/forms/TextGridBuilder.h"

namespace {

using hv::Color;

class TextGridViewTest : public hv::test::AppFixture {
protected:
    // A grid of `rows` rows of three cells, placed in a host view.
    std::shared_ptr<TextGridView> place(const std::shared_ptr<TextGridBuilder>& builder) {
        // The first list gives one width per column, the second argument the grid's origin in its
        // host.
        auto view = builder->startCreatWithWidths({50, 80, 40}, {10, 5});
        host->addSubview(view);
        return view;
    }
    // The middle record names an action for each of its cells, and the other two name none. No
    // target is set here, so these names serve to test colours, not taps.
    static std::shared_ptr<TextGridBuilder> threeRows() {
        auto b = TextGridBuilder::create();
        b->addRecord({"名次", "部門", "數"});
        b->addRecord({"1", "資訊", "9"}, {"no_action", "open", "missing"});
        b->addRecord({"2", "人資", "7"});
        return b;
    }
    static bool near(Color a, Color b) {
        auto close = [](double x, double y) { return std::abs(x - y) < 1e-6; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
    }
    hv::ViewPtr host = std::make_shared<hv::View>(hv::Rect(0, 0, 375, 600));
};

TEST_F(TextGridViewTest, CellsAreSizedPlacedAndTaggedByRowAndColumn) {
    auto view = place(threeRows());
    // The size follows from the content: 50 + 80 + 40 = 170 wide, and three rows of 20 make 60
    // high.
    EXPECT_EQ(view->frame(), hv::Rect(10, 5, 170, 60));
    auto cell = view->itemAtColumn(1, 2);
    ASSERT_TRUE(cell);
    // The tags checked in these tests fit 10000 + row × 100 + column: here 10000 + 200 + 1, and
    // 10203 for column 3 of row 2.
    EXPECT_EQ(cell->tag(), 10201);
    EXPECT_EQ(cell->frame(), hv::Rect(50, 40, 80, 20));
    EXPECT_EQ(cell->currentTitle(), "人資");
    EXPECT_EQ(view->borderWidth(), 1);
    // Columns run from 0 to 2, so asking for column 3 gives a null cell.
    EXPECT_FALSE(view->itemAtColumn(3, 0));
}

TEST_F(TextGridViewTest, DefaultColoursByRowAndByAction) {
    auto view = place(threeRows());
    Color text = Color::rgb(75, 55, 39), link = TextGridView::colorWithHexString("3e98b5");
    EXPECT_TRUE(near(view->itemAtColumn(0, 0)->backgroundColor(), TextGridView::colorWithHexString("dce6f3")));
    EXPECT_TRUE(near(view->itemAtColumn(0, 1)->backgroundColor(), TextGridView::colorWithHexString("f7fbff")));
    // Rows below the title alternate between two backgrounds: row 2 differs from row 1, and a
    // later test finds row 1's colour again on row 3.
    EXPECT_TRUE(near(view->itemAtColumn(0, 2)->backgroundColor(), TextGridView::colorWithHexString("f0f7fe")));
    EXPECT_TRUE(near(view->itemAtColumn(0, 1)->currentTitleColor(), text));
    // Both cells lie in row 1; "no_action" keeps the plain text colour, while "open" gets the link
    // colour even without a target to run it.
    EXPECT_TRUE(near(view->itemAtColumn(1, 1)->currentTitleColor(), link));
}

// The cell's background is a picture of its colour; pressed, the same colour at 0.4.
TEST_F(TextGridViewTest, APressedCellShowsItsColourFainter) {
    auto view = place(threeRows());
    auto cell = view->itemAtColumn(1, 1);
    Color colour = TextGridView::colorWithHexString("f7fbff");
    auto plain = cell->backgroundImageForState(hv::ControlState::Normal);
    auto pressed = cell->backgroundImageForState(hv::ControlState::Highlighted);
    ASSERT_TRUE(plain && pressed);
    EXPECT_EQ(plain->size(), (hv::Size{20, 20}));
    // Allows one and a half steps of 1/255 per colour part, so a green of 251 that comes back from
    // the pixels as 250 still passes. Alpha must match to the same degree.
    auto near255 = [](Color a, Color b) {
        auto close = [](double x, double y) { return std::abs(x - y) <= 1.5 / 255; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
    };
    EXPECT_TRUE(near255(hv::ImagePixels::of(*plain)->colorAt(3, 3), colour));
    EXPECT_TRUE(near255(hv::ImagePixels::of(*pressed)->colorAt(3, 3), Color{colour.r, colour.g, colour.b, 0.4}));
    EXPECT_FALSE(CellImages::hasAlpha(*plain));
    EXPECT_TRUE(CellImages::hasAlpha(*pressed));
}

TEST_F(TextGridViewTest, ImagesGetAnAlphaChannelAndATransparentBorder) {
    auto opaque = CellImages::imageFromColor(Color::rgb(255, 0, 0));
    ASSERT_TRUE(opaque);
    auto withAlpha = CellImages::imageWithAlpha(opaque);
    ASSERT_TRUE(withAlpha);
    EXPECT_EQ(hv::ImagePixels::of(*withAlpha)->colorAt(1, 1), Color::rgb(255, 0, 0));
    auto faint = CellImages::imageByApplyingAlpha(*opaque, 0.5);
    EXPECT_EQ(CellImages::imageWithAlpha(faint), faint);  // already transparent: itself

    auto framed = CellImages::transparentBorderImage(*opaque, 3);
    auto pixels = hv::ImagePixels::of(*framed);
    ASSERT_TRUE(pixels);
    // The plain picture is 40 wide by default and gains 3 on both sides. It then covers pixels 3
    // to 42, so 42 is still red and 43 is transparent again.
    EXPECT_EQ(pixels->width, 40 + 6);
    EXPECT_EQ(pixels->colorAt(1, 1).a, 0);
    EXPECT_EQ(pixels->colorAt(3, 3), Color::rgb(255, 0, 0));
    EXPECT_EQ(pixels->colorAt(42, 42), Color::rgb(255, 0, 0));
    EXPECT_EQ(pixels->colorAt(43, 43).a, 0);

    // With a border of 2 in a mask 8 wide and 6 high, white fills columns 2 to 5 of rows 2 and 3.
    // The four points lie on either side of the left and right edges.
    auto mask = hv::ImagePixels::of(*CellImages::borderMask(2, {8, 6}));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->colorAt(1, 3), Color::black());
    EXPECT_EQ(mask->colorAt(2, 2), Color::white());
    EXPECT_EQ(mask->colorAt(5, 3), Color::white());
    EXPECT_EQ(mask->colorAt(6, 3), Color::black());
}

TEST_F(TextGridViewTest, RowColoursFollowTheCallsAndTheFirstCallColoursTheTitleRowToo) {
    auto b = threeRows();
    Color red = Color::rgb(255, 0, 0), blue = Color::rgb(0, 0, 255), green = Color::rgb(0, 255, 0);
    // This first call shows on rows 0 and 1, the next one on row 2. Row 3, added after both calls,
    // falls back to the default colours.
    b->setTextColor(red, blue, 1);
    b->setTextColor(std::nullopt, green, 2);  // default text colour, custom background
    b->addRecord({"3", "總務", "5"});          // a row that no call coloured
    auto view = place(b);
    EXPECT_TRUE(near(view->itemAtColumn(0, 0)->currentTitleColor(), red));
    EXPECT_TRUE(near(view->itemAtColumn(0, 1)->backgroundColor(), blue));
    EXPECT_TRUE(near(view->itemAtColumn(0, 2)->backgroundColor(), green));
    EXPECT_TRUE(near(view->itemAtColumn(0, 2)->currentTitleColor(), Color::rgb(75, 55, 39)));
    EXPECT_TRUE(near(view->itemAtColumn(0, 3)->backgroundColor(), TextGridView::colorWithHexString("f7fbff")));
}

TEST_F(TextGridViewTest, TapsRunTheCellsActionOnTheTarget) {
    auto b = TextGridBuilder::create();
    b->addRecord({"a", "b", "c", "d"});
    b->addRecord({"e", "f", "g", "h"});
    b->addRecord({"i", "j", "k", "l"}, {"no_action", "no_action", "missing", "open"});
    auto target = std::make_shared<TextGridViewActionTarget>();
    std::vector<int> opened;
    // The action holds a reference to the local vector, so it must not run after this test's body
    // ends.
    target->addAction("open", [&](hv::Button& cell) { opened.push_back(cell.tag()); });
    b->setActionTarget(target);
    auto view = b->startCreatWithWidths({10, 10, 10, 10}, {});
    host->addSubview(view);

    ASSERT_TRUE(view->itemAtColumn(3, 2)->tap());
    EXPECT_EQ(opened, std::vector<int>{10203});
    // The tap itself succeeds, since the cell takes touches; that nothing ran shows in the count
    // of opened cells, which stays at 1.
    EXPECT_TRUE(view->itemAtColumn(2, 2)->tap());  // an action the target lacks: nothing
    EXPECT_FALSE(view->itemAtColumn(0, 2)->tap());  // "no_action" takes no touches
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(b->valueAtcolumn(1, 2), "j");
}

TEST_F(TextGridViewTest, ADataSourceOfItsOwnGetsHeightsFooterAlignmentAndTaps) {
    struct Source : TextGridViewDataSource, TextGridViewDelegate {
        long numberOfRowsInFormView(TextGridView&) override { return 2; }
        long formViewColumnsInRow(TextGridView&) override { return 2; }
        double formViewWidthForColumn(TextGridView&, long) override { return 100; }
        std::string formViewTextForColumn(TextGridView&, long c, long r) override { return std::to_string(r * 10 + c); }
        // Row 0 is 30 high and row 1 is 31. With the footer's 25 that makes 86, while the footer's
        // own width of 1 leaves the grid at two columns of 100.
        std::optional<double> formViewHeightForRow(TextGridView&, long r) override { return 30.0 + r; }
        hv::ViewPtr formViewViewForFooter(TextGridView&) override {
            return std::make_shared<hv::View>(hv::Rect(0, 0, 1, 25));
        }
        bool formViewAddActionForColumn(TextGridView&, long, long r) override { return r == 1; }
        void formViewDidSelectColumn(TextGridView&, long c, long r) override { taps.push_back({c, r}); }
        std::vector<std::pair<long, long>> taps;
    };
    auto source = std::make_shared<Source>();
    auto view = hv::View::make<TextGridView>();
    view->setDataSource(source);
    view->setDelegate(source);
    // Data source, delegate, mode and border are all set before the view joins its host, and the
    // checks on size and cells come after that.
    view->setMode(2, 6);
    view->thickBorder = true;
    host->addSubview(view);
    EXPECT_EQ(view->frame().size, (hv::Size{200, 30 + 31 + 25}));
    EXPECT_FALSE(view->builder());
    EXPECT_EQ(view->borderWidth(), 2);
    auto cell = view->itemAtColumn(1, 1);
    EXPECT_EQ(cell->titleEdgeInsets().right, 6);
    // The title is the short "11" (row 1 × 10 + column 1) in a cell 100 wide, so a left inset
    // above 50 means that it is pushed to the right edge.
    EXPECT_GT(cell->titleEdgeInsets().left, 50);
    cell->tap();
    EXPECT_EQ(source->taps, (std::vector<std::pair<long, long>>{{1, 1}}));
}

TEST_F(TextGridViewTest, AnEmptyGridHasNoSizeAndTheViewKeepsItsBuilderAlive) {
    std::weak_ptr<TextGridBuilder> weakBuilder;
    std::shared_ptr<TextGridView> view;
    {
        auto b = TextGridBuilder::create();
        weakBuilder = b;
        // When this block ends the local builder pointer is gone, so the view has to hold the
        // builder for it to live on.
        view = b->startCreatWithWidths({}, {3, 4});
    }
    ASSERT_FALSE(weakBuilder.expired());
    host->addSubview(view);
    EXPECT_EQ(view->frame(), hv::Rect(3, 4, 0, 0));
    EXPECT_TRUE(view->subviews().empty());
    // The host owns the view too, so both pointers must go before the view, and the builder with
    // it, can be destroyed.
    view.reset();
    host.reset();
    EXPECT_TRUE(weakBuilder.expired());  // no cycle between the view and its builder
}

TEST(TextGridViewHexColour, AcceptsSixDigitsWithOrWithoutPrefixes) {
    Color expected = Color::rgb(0x3e, 0x98, 0xb5);
    // Surrounding white space, "#", "0X" and even "0x" followed by "#" are skipped, and letters
    // may be of either case.
    for (const char* text : {"#3e98b5", "0X3E98B5", "  3e98b5\n", "0x#3e98b5"})
        EXPECT_EQ(TextGridView::colorWithHexString(text), expected) << text;
    // After the prefix there must be exactly six hex digits. Eight are not read as a colour with
    // alpha, nor three as a short form; such texts give the clear colour.
    for (const char* text : {"3e98b", "#3e98b5ff", "", "zz98b5", "#3e9"})
        EXPECT_EQ(TextGridView::colorWithHexString(text), Color::clear()) << text;
}

}  // namespace
