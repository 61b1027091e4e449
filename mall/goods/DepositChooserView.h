#pragma once
#include <memory>
#include <vector>

#include "mall/records/GroupAttribute.h"
#include "mall/records/GroupOrderAttribute.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class ImageView;
class Label;
}  // namespace hv
class FilterPanel;
class StepperField;
struct GroupGoods;

// Receives the chosen values when the buyer confirms the deposit order.
class DepositChooserDelegate {
public:
    virtual ~DepositChooserDelegate() = default;
    // One value per attribute, in the attributes' order (empty for goods without any).
    virtual void submitOrder(const std::vector<GroupOrderAttribute>& choices) = 0;
};

// The panel that slides up before a deposit order: the goods' first picture and its
// deposit, a quantity row and one single-choice group per attribute over "確認支付".
// It sends nothing; its host reads the quantity and places the order.
class DepositChooserView : public hv::View {
public:
    static constexpr const char* kConfirmTitle = "確認支付";
    static constexpr const char* kChooseAll = "請選擇商品屬性！";

    static std::shared_ptr<DepositChooserView> make(hv::Rect frame);
    explicit DepositChooserView(hv::Rect frame);
    const char* kind() const override { return "DepositChooserView"; }

    void setDelegate(std::weak_ptr<DepositChooserDelegate> delegate) { delegate_ = std::move(delegate); }
    // The goods' picture and deposit; the panel keeps no reference to the goods.
    void setGroupGoods(const GroupGoods& goods);
    void setAttributeArray(std::vector<GroupAttribute> attributes) { attributes_ = std::move(attributes); }
    // Rebuilds the rows: quantity 1 and groups with nothing chosen.
    void reload();
    // The confirm button is off while an order is under way (one tap, one order).
    void setConfirmEnabled(bool enabled);

    long long quantity() const;
    const std::shared_ptr<StepperField>& quantityField() const { return quantity_; }
    const std::shared_ptr<FilterPanel>& filterView() const { return filterView_; }
    const std::shared_ptr<hv::Button>& confirmButton() const { return confirm_; }
    const std::shared_ptr<hv::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<hv::ImageView>& goodsImage() const { return goodsImage_; }

    // The confirm action: every attribute needs its value, then the delegate hears them.
    void filter();

private:
    void build();

    std::weak_ptr<DepositChooserDelegate> delegate_;
    std::vector<GroupAttribute> attributes_;
    std::shared_ptr<hv::ImageView> goodsImage_;
    std::shared_ptr<hv::Label> priceLabel_;
    std::shared_ptr<hv::View> quantityRow_;
    std::shared_ptr<StepperField> quantity_;
    std::shared_ptr<FilterPanel> filterView_;
    std::shared_ptr<hv::Button> confirm_;
};
