#include "rooms/paint/Configuration.h"

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "karv/room/RoomModel.h"
#include "karv/utils/PaletteUtils.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/Sounds.h"  // generated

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
      ItemData(Items::Palette, 0, "zoom.item.palette"),
      ItemData(Items::RedPaint, 1, "zoom.item.red_paint"),
      ItemData(Items::ColorSample, 1, "zoom.item.color_sample").SetZoomVariant(),
      ItemData(Items::PaletteWashed, 0, "zoom.item.palette_washed"),
      ItemData(Items::TemperaturePaint, 0, "zoom.item.temperature_paint").SetZoomVariant().SetIconVariant(),
      ItemData(Items::PaintTube, 1, "").SetZoomVariant(),
      ItemData(Items::Battery, 2, "zoom.item.battery").SetZoomVariant(),
      ItemData(Items::Remote, 0, "").SetZoomVariant(),
      ItemData(Items::TabletPen, 1, "zoom.item.tablet_pen").SetZoomVariant(),
      ItemData(Items::LightSwitch, 1, "zoom.item.light_switch"),
      ItemData(Items::BluePaint, 0, "zoom.item.blue_paint"),
      ItemData(Items::BluePaintHalf, 0, "zoom.item.blue_paint").SetZoomVariant(),
      ItemData(Items::YellowPaint, 1, "zoom.item.yellow_paint"),
      ItemData(Items::YellowPaintHalf, 1, "zoom.item.yellow_paint").SetZoomVariant(),
      ItemData(Items::GreenPaint, 0, "zoom.item.green_paint"),
      ItemData(Items::GreenPaintHalf, 0, "zoom.item.green_paint").SetZoomVariant(),
      ItemData(Items::BrushHint, 2, "zoom.item.brush_hint"),
      ItemData(Items::DrawerKeyStained, 2, "zoom.item.drawer_key_stained"),
      ItemData(Items::DrawerKey, 2, "zoom.item.drawer_key"),
      ItemData(Items::Stencil, 2, "zoom.item.stencil"),
      ItemData(Items::StencilHint, 3, "zoom.item.stencil_hint"),
      ItemData(Items::CrayonBox, 4, "").SetZoomVariant().SetIconVariant(),
      ItemData(Items::Crayons, 3, "zoom.item.crayons").SetZoomVariant(),
      ItemData(Items::Screwdriver, 0, "zoom.item.screwdriver"),
      ItemData(Items::WhiteSpray, 1, "zoom.item.white_spray"),
      ItemData(Items::PictogramStencil, 2, "zoom.item.pictogram_stencil"),
  };
  std::vector<Karv::ItemCombinationData> rules{GreenFrom(Items::YellowPaint), GreenFrom(Items::YellowPaintHalf)};
  // No face is remembered: a continued game starts at the door.
  Karv::RoomConfiguration configuration(Karv::NamesOf(Flags::First, Flags::DoorOpened), std::move(items), Faces::Door,
                                        5, std::move(rules));
  configuration.AddCustom(CustomFlags::AirConditionerTemperature, AirConditionerTemperature::MIDDLE)
      .AddCustom(CustomFlags::DoorPaintState, DoorPaintState::NONE);
  return configuration;
}

void Configuration::DescribeFields(Engine::Fields& fields) { fields.Add("accsent-color", accsentColor); }

void Configuration::Configure(Engine::Container& builder) {
  // Before anything else: every colour lookup of the scene's views uses the room's accent.
  Karv::PaletteUtils::accsent = accsentColor;
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(MakeRoomConfiguration()));
}

ENGINE_REGISTER_COMPONENT(Configuration);
