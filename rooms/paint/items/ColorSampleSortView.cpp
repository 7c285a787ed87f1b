/*
 * Keeps the cards in a vector whose order is the order of the slots. Init gives each card its id,
 * its starting slot and a callback; when a dragged card reports a new slot, OnPositionChanged
 * moves it within the vector and turns the others to their new places.
 */
#include "rooms/paint/items/ColorSampleSortView.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "rooms/paint/items/ColorSampleCard.h"

namespace Paint {

void ColorSampleSortView::Init() {
  cards.clear();
  for (int position = 0; position < CARD_COUNT; ++position) {
    const int id = INITIAL_ORDER[position];
    const std::string path = CARD_PREFIX + std::to_string(id);
    Engine::SceneObject* at = Object() ? Object()->Find(path) : nullptr;
    auto* card = at ? at->GetComponent<ColorSampleCard>() : nullptr;
    if (!card) {
      Engine::Log::Error(path + " is not found.");
      continue;
    }
    card->Init(id, position, [this](ColorSampleCard& moved, int to) { OnPositionChanged(moved, to); });
    cards.push_back(card);
  }
}

void ColorSampleSortView::OnPositionChanged(ColorSampleCard& card, int position) {
  auto at = std::find(cards.begin(), cards.end(), &card);
  if (at == cards.end()) return;
  cards.erase(at);
  // The card is already out of the vector here, so of five cards four remain and slot 4 means the
  // end.
  const auto slot = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(cards.size())));
  cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(slot), &card);
  // Moving card 3 to slot 2 turns 3, 1, 4, 0, 2 into 1, 4, 3, 0, 2. The dragged card is left out
  // because a tween would pull it away from the pointer.
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i] != &card) cards[i]->SetPosition(static_cast<int>(i));
  soundPlayer.Play();
}

ENGINE_REGISTER_COMPONENT(ColorSampleSortView);

}  // namespace Paint
