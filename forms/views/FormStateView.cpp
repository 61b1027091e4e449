/*
 * Builds a form's state bar by hand: the state text, a separator, and optionally a history button
 * with a second separator below it. viewWithFormState makes the parts on first need, reuses them
 * on later fills, and derives their positions from the measured text height h. Each fill ends by
 * storing the needed height, so a host reads selfHeight() after filling; before that it is 0. A
 * button tap goes through signStatusBtnClick to the weakly held delegate.
 */
#include "forms/views/FormStateView.h"

#include "forms/views/FormStateViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace {
constexpr double kDefaultHeight = 44;
// The label draws with this font and sizeOfText measures with it; change one without the other and
// h no longer fits the drawn text.
const hv::Font kStateFont = hv::Font::systemFontOfSize(13);
hv::Color separator(double alpha) { return hv::Color{0.5, 0.5, 0.5, alpha}; }
}  // namespace

FormStateView::FormStateView() : hv::View(hv::Rect(0, 0, hv::Screen::mainSize().width, kDefaultHeight)) {}

std::shared_ptr<FormStateView> FormStateView::formStateView() { return std::make_shared<FormStateView>(); }

void FormStateView::placeLine(std::shared_ptr<hv::View>& line, double y, hv::Color color) {
    double sw = hv::Screen::mainSize().width;
    if (!line) line = std::make_shared<hv::View>();
    if (line->superview() != this) addSubview(line);
    line->setFrame(hv::Rect(0, y, sw, 1));
    line->setBackgroundColor(color);
    // An earlier fill with the other layout may have hidden this line, so placing it also shows
    // it.
    line->setHidden(false);
}

void FormStateView::viewWithFormState(const std::string& code, const std::string& formStateDesc,
                                      bool needSignStateBtn) {
    double sw = hv::Screen::mainSize().width;
    setFrame(hv::Rect(frame().x(), 0, sw, frame().height()));
    if (!formStateLabel_) {
        formStateLabel_ = std::make_shared<hv::Label>();
        formStateLabel_->setFrame(hv::Rect(kLabelInset, 8, sw - kLabelInset, 21));
        formStateLabel_->setFont(kStateFont);
        formStateLabel_->setTextColor(hv::Color::gray());
        formStateLabel_->setNumberOfLines(0);
        addSubview(formStateLabel_);
    }
    formStateLabel_->setText(formStateDesc);
    formStateLabel_->setTextAlignment(hv::TextAlignment::Right);
    double h = hv::TextMetrics::sizeOfText(formStateDesc, kStateFont, sw - kLabelInset).height;

    // An empty code or "0" takes the plain layout below even when the button was asked for.
    if (needSignStateBtn && !code.empty() && code != "0") {
        formStateLabel_->setFrame(hv::Rect(kLabelX, 8, sw - kLabelInset, h));
        // Every fill places the parts anew, so a form that is filled again with a
        // longer text never has its button over the text.
        placeLine(lineView1_, h + 17, separator(0.3));
        // The tap handler is added only when the button is made, so refilling the bar does not
        // stack up handlers.
        if (!signStateBtn_) {
            signStateBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
            signStateBtn_->setTitle("查看簽核歷程");
            signStateBtn_->titleLabel()->setFont(hv::Font::systemFontOfSize(16));
            signStateBtn_->setTitleColor(tintColor());
            signStateBtn_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) { signStatusBtnClick(); });
        }
        if (signStateBtn_->superview() != this) addSubview(signStateBtn_);
        signStateBtn_->setFrame(hv::Rect(0, h + 20, sw, 30));
        signStateBtn_->setHidden(false);
        // With h = 16 the first line is at 33, the button spans 36 to 66, this line is at 68 and
        // the bar becomes 74 high.
        placeLine(lineView_, h + 52, separator(0.5));
        setFrame(hv::Rect(frame().x(), frame().y(), sw, lineView_->frame().y() + 6));
        selfHeight_ = frame().height();
        return;
    }

    // Text that measures 0 still gets a 21-high row: the line goes to 37 and selfHeight_ becomes
    // 37 + 1 + 6 = 44, the same as kDefaultHeight.
    double labelHeight = h > 0 ? h : 21;
    formStateLabel_->setFrame(hv::Rect(kLabelX, 8, sw - kLabelInset, labelHeight));
    double lineY = h > 0 ? h + 16 : 37;
    // A button of an earlier fill stays in the view but is hidden with its own
    // separator: the bar now belongs to a form whose sign-off has not started.
    if (signStateBtn_) signStateBtn_->setHidden(true);
    if (needSignStateBtn) {
        placeLine(lineView1_, lineY, separator(0.3));
        if (lineView_) lineView_->setHidden(true);
        selfHeight_ = lineView1_->frame().y() + 1 + 6;
    } else {
        placeLine(lineView_, lineY, separator(0.3));
        if (lineView1_) lineView1_->setHidden(true);
        selfHeight_ = lineView_->frame().y() + 1 + 6;
    }
}

void FormStateView::signStatusBtnClick() {
    // The delegate is not owned; once it is gone, or if none was set, a tap does nothing.
    if (auto delegate = delegate_.lock()) delegate->signStateBtnClick();
}
