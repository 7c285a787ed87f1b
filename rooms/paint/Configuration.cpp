#include "rooms/paint/Configuration.h"

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "karv/state/RoomModel.h"
#include "karv/base/PaletteUtils.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"  // generated
#include "rooms/paint/content/Sounds.h"      // generated

namespace Paint {

namespace {

using Karv::ItemData;

// Green from blue and yellow: whichever yellow pot was used, half of one stays, so that the door can
// still be painted yellow again. The flag is already set when this runs, hence no message and mute.
Karv::ItemCombinationData GreenFrom(Items yellow) {
  return Karv::ItemCombinationData(
      Items::BluePaintHalf, yellow, Items::GreenPaint, Flags::GetItemGreenPaint, Sounds::PaintDoor, true,
      [](Karv::RoomModel& model) { model.GetItem(Items::YellowPaintHalf, Flags::GetItemGreenPaint, "", true); });
}

}  // namespace

Karv::RoomConfiguration MakeRoomConfiguration() {
  // Slot, close-up message ("" computes it from the name), and whether the close-up or the icon is an
  // object of its own in the scene.
  std::vector<ItemData> items{
      ItemData(Items::Palette, 0, MessageKey::zoom_item_palette),
      ItemData(Items::RedPaint, 1, MessageKey::zoom_item_red_paint),
      ItemData(Items::ColorSample, 1, MessageKey::zoom_item_color_sample).SetZoomVariant(),
      ItemData(Items::PaletteWashed, 0, MessageKey::zoom_item_palette_washed),
      ItemData(Items::TemperaturePaint, 0, MessageKey::zoom_item_temperature_paint).SetZoomVariant().SetIconVariant(),
      ItemData(Items::PaintTube, 1, "").SetZoomVariant(),
      ItemData(Items::Battery, 2, MessageKey::zoom_item_battery).SetZoomVariant(),
      ItemData(Items::Remote, 0, "").SetZoomVariant(),
      ItemData(Items::TabletPen, 1, MessageKey::zoom_item_tablet_pen).SetZoomVariant(),
      ItemData(Items::LightSwitch, 1, MessageKey::zoom_item_light_switch),
      ItemData(Items::BluePaint, 0, MessageKey::zoom_item_blue_paint),
      ItemData(Items::BluePaintHalf, 0, MessageKey::zoom_item_blue_paint).SetZoomVariant(),
      ItemData(Items::YellowPaint, 1, MessageKey::zoom_item_yellow_paint),
      ItemData(Items::YellowPaintHalf, 1, MessageKey::zoom_item_yellow_paint).SetZoomVariant(),
      ItemData(Items::GreenPaint, 0, MessageKey::zoom_item_green_paint),
      ItemData(Items::GreenPaintHalf, 0, MessageKey::zoom_item_green_paint).SetZoomVariant(),
      ItemData(Items::BrushHint, 2, MessageKey::zoom_item_brush_hint),
      ItemData(Items::DrawerKeyStained, 2, MessageKey::zoom_item_drawer_key_stained),
      ItemData(Items::DrawerKey, 2, MessageKey::zoom_item_drawer_key),
      ItemData(Items::Stencil, 2, MessageKey::zoom_item_stencil),
      ItemData(Items::StencilHint, 3, MessageKey::zoom_item_stencil_hint),
      ItemData(Items::CrayonBox, 4, "").SetZoomVariant().SetIconVariant(),
      ItemData(Items::Crayons, 3, MessageKey::zoom_item_crayons).SetZoomVariant(),
      ItemData(Items::Screwdriver, 0, MessageKey::zoom_item_screwdriver),
      ItemData(Items::WhiteSpray, 1, MessageKey::zoom_item_white_spray),
      ItemData(Items::PictogramStencil, 2, MessageKey::zoom_item_pictogram_stencil),
  };
  std::vector<Karv::ItemCombinationData> rules{GreenFrom(Items::YellowPaint), GreenFrom(Items::YellowPaintHalf)};
  // No face is remembered: a continued game starts at the door.
  Karv::RoomConfiguration configuration(Karv::NamesOf<Flags>(), std::move(items), Faces::Door, 5, std::move(rules));
  configuration.AddCustom(CustomFlags::AirConditionerTemperature, AirConditionerTemperature::MIDDLE)
      .AddCustom(CustomFlags::DoorPaintState, DoorPaintState::NONE)
      .AddCustom(CustomFlags::StencilSprayPainted, 0);
  return configuration;
}

void Configuration::DescribeFields(Engine::Fields& fields) { fields.Add("accsent-color", accsentColor); }

void Configuration::Configure(Engine::Container& builder) {
  // Before anything else: every colour lookup of the scene's views uses the room's accent.
  Karv::PaletteUtils::accsent = accsentColor;
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(MakeRoomConfiguration()));
}

ENGINE_REGISTER_COMPONENT(Configuration);

}  // namespace Paint
