/*
 * Turns a tap on the close-up's base picture into a combination or a message. The rules gathered
 * beforehand are tried against the item selected in the inventory; the first match swaps both
 * ingredients for the result, and without a match the description is shown.
 */
#include "karv/items/ItemZoom.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SoundManager.h"
#include "karv/state/ItemData.h"

namespace Karv {

void ItemZoom::Arrange(const std::string& baseSprite, const std::string& name, const std::string& key) {
  itemName = name;
  descriptionKey = key;
  Engine::SceneObject* base = FindObject(BASE);
  baseImage = base ? base->GetComponent<Engine::Image>() : nullptr;
  if (base && !baseImage)
    Engine::Log::Error(Object()->Path() + "/" + BASE + ": Image is not attached to any gameobjects");
  if (baseImage && !baseSprite.empty()) baseImage->SetSprite(baseSprite);
}

void ItemZoom::Init(RoomModel& roomModel) {
  RoomModel* model = &roomModel;
  // The model is captured as a pointer and used at each tap, so it must outlive this handler.
  AddOnClick(BASE, [this, model] {
    if (!CheckItemCombination(*model)) model->ShowMessage(descriptionKey);
  });
}

void ItemZoom::AddCombinationItem(const ItemCombinationData& itemCombinationData) {
  itemCombinationDataList.push_back(itemCombinationData);
}

bool ItemZoom::CheckItemCombination(RoomModel& roomModel) {
  // For a rule joining A and B, A's close-up waits for B to be selected, and B's close-up, where
  // the rule's first name differs from its own, waits for A.
  for (const ItemCombinationData& rule : itemCombinationDataList) {
    // A rule added here because it is commutative names this item second.
    const std::string& other = rule.itemName == itemName ? rule.itemNameOther : rule.itemName;
    if (roomModel.SelectedItemName() != other) continue;
    // Kept by value: the steps below switch the item view to another close-up.
    const ItemCombinationData applied = rule;
    roomModel.UseItem(itemName);
    roomModel.UseItem(other);
    roomModel.GetItem(applied.itemNameResult, applied.flagName, ItemData::PickupKeyOf(applied.itemNameResult), true);
    roomModel.itemViewed.SetValue(applied.itemNameResult);
    roomModel.itemSelected.SetValue(applied.itemNameResult);
    // Runs after the result has been received, viewed and selected, so the callback meets the
    // finished state.
    if (applied.onCombine) applied.onCombine(roomModel);
    SoundManager::Play(applied.sound);
    return true;
  }
  return false;
}

ENGINE_REGISTER_COMPONENT(ItemZoom);

}  // namespace Karv
