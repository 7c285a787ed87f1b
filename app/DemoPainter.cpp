/*
 * Gives the door object the next colour of a list on each Paint and rewrites a two-language line
 * that tells the number of coats and the last colour. The coats counter ties the methods together:
 * Paint uses it as an index and then raises it, so ShowCounter has to look one back. Start writes
 * the line once, before there is a coat.
 */
#include "app/DemoPainter.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

void DemoPainter::DescribeFields(Fields& f) {
  f.Add("door", door).Add("counter", counter).Add("colors", colors).Add("names", names);
}

void DemoPainter::Start() { ShowCounter(); }

void DemoPainter::Paint() {
  if (colors.empty()) return;
  Color c = colors[coats % colors.size()];
  ++coats;
  SceneObject* o = door.Get();
  if (Image* image = o ? o->GetComponent<Image>() : nullptr) image->SetColor(c);
  else Log::Error(door.Path() + " is not found.");
  ShowCounter();
}

void DemoPainter::ShowCounter() {
  SceneObject* o = counter.Get();
  Text* text = o ? o->GetComponent<Text>() : nullptr;
  if (!text) {
    Log::Error(counter.Path() + " is not found.");
    return;
  }
  std::string line = "塗った回数 <b>" + std::to_string(coats) + "</b> ・ Coats <b>" + std::to_string(coats) + "</b>\n";
  if (coats == 0 || colors.empty()) {
    line += "まだ塗っていません ・ Not painted yet";
  } else {
    // With three colours and coats at 4, (4 - 1) % 3 is 0: the list has wrapped to its first
    // colour. names may be shorter than colors; a colour without a name shows its hex text.
    size_t i = (coats - 1) % colors.size();
    std::string hex = colors[i].ToHex().substr(0, 7);
    line += "<color=" + hex + ">■</color> " + (i < names.size() ? names[i] : hex);
  }
  text->SetText(line);
}

ENGINE_REGISTER_COMPONENT(DemoPainter);
ENGINE_REGISTER_ACTION(DemoPainter, Paint);
