// The paint room's names: its flags, faces, items, input views and custom states. The framework
// knows them by their identifier texts, which are keys of saved games and names of scene objects:
// an enumerator may be added at the end, never renamed.
#pragma once

#include "karv/base/KarvName.h"

namespace Paint {

KARV_NAMED_ENUM(Flags, First, GetItemPalette, BucketInputUnlocked, GetItemRedPaint, DoorPaintedRed,
                GradationInputUnlocked, GetItemColorSample, ColorSampleInputUnlocked, GetItemPaletteWashed,
                ColorWaterInput1Unlocked, GetItemPaintTube, PaintTubeHintShown, PaintTubeInputUnlocked,
                GetItemBatteryCloset, PaletteInputUnlocked, GetItemTemperaturePaint, DoorPaintedTemperature,
                HistoryInputUnlocked, GetItemBatteryBoxShelf, PutBatteries, AirConditionerPowerOn, GetItemTabletPen,
                TabletPenInputUnlocked, GetItemLightSwitch, PutItemLightSwitch, FluorescenceInputUnlocked,
                GetItemBluePaint, DoorPaintedBlue, PictogramInputUnlocked, GetItemYellowPaint, DoorPaintedYellow,
                GetItemCrayonBox, GetItemGreenPaint, DoorPaintedGreen, GetItemBrushHint, BrushInputUnlocked,
                GetItemDrawerKeyStained, GetItemDrawerKey, DeskDrawerRightUnlocked, GetItemStencil,
                ColorWaterInput2Unlocked, GetItemStencilHint, StencilHintShown, StencilInputUnlocked, GetItemCrayons,
                PutItemCrayons, CrayonInputUnlocked, GetItemScrewdriver, GetItemWhiteSpray, GetItemPictogramStencil,
                DoorPaintedPictogram, DoorOpened)

KARV_NAMED_ENUM(Faces, Door, WallExit, Closet, Desk, Shelf, DeskZoom, Bucket, WallShelf, SubRoomWhite, SubRoomRed,
                SubRoomLightBlue, SubRoomOrange, SubRoomYellow, SubRoomGreen, ColorSampleInput, ClosetOpened,
                WaterVessel, Tablet, BoxShelf, BrushStand, ColorPanel, LightSwitch, SubRoomBlue, DeskStencil, DeskSpray,
                WallPictogram, DoorPanel)

KARV_NAMED_ENUM(Items, Palette, RedPaint, ColorSample, PaletteWashed, TemperaturePaint, PaintTube, Battery, Remote,
                TabletPen, LightSwitch, BluePaint, BluePaintHalf, YellowPaint, YellowPaintHalf, GreenPaint,
                GreenPaintHalf, BrushHint, DrawerKeyStained, DrawerKey, Stencil, StencilHint, CrayonBox, Crayons,
                Screwdriver, WhiteSpray, PictogramStencil)

KARV_NAMED_ENUM(InputViews, BucketInput, GradationInput, ColorWaterInput1, PaintTubeInput, PaletteInput, HistoryInput,
                TabletPenInput, FluorescenceInput, PictogramInput, BrushInput, ColorWaterInput2, StencilInput,
                CrayonInput)

// StencilSprayPainted: what has been sprayed on the stencil stand's paper, one bit per spray
// arrangement (bit i for arrangement i), kept so that a continued game shows the same sheet.
KARV_NAMED_ENUM(CustomFlags, AirConditionerTemperature, DoorPaintState, StencilSprayPainted)

// Values of the custom state AirConditionerTemperature.
struct AirConditionerTemperature {
  static constexpr int LOW = 0;
  static constexpr int MIDDLE = 1;
  static constexpr int HIGH = 2;
};

// Values of the custom state DoorPaintState: the last coat on the door.
struct DoorPaintState {
  static constexpr int NONE = 0;
  static constexpr int RED = 1;
  static constexpr int TEMPERATURE = 2;
  static constexpr int BLUE = 3;
  static constexpr int YELLOW = 4;
  static constexpr int GREEN = 5;
};

}  // namespace Paint
