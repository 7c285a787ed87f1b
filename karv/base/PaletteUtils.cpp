/*
 * Registers the accent's return to its default with the engine's game-stage reset.
 */
#include "karv/base/PaletteUtils.h"

#include "engine/core/Reset.h"

namespace {
const Engine::ResetRegistration resetPalette(Engine::ResetStage::Game, "palette", [] { Karv::PaletteUtils::Reset(); });
}
