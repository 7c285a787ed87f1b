#include "app/DemoPainter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

void DemoPainter::Configure(const Properties& values) {
  doorPath = values.GetString("door");
  counterPath = values.GetString("counter");
  buttonPaths = values.GetList("buttons");
  names = values.GetList("names");
  colors.clear();
  for (const std::string& hex : values.GetList("colors")) {
    Color c;
    if (Color::Parse(hex, c)) colors.push_back(c);
    else Log::Error(values.Where() + ": \"" + hex + "\" is not a colour");
  }
}

void DemoPainter::Start() {
  SceneObject* root = Object()->Root();
  for (const std::string& path : buttonPaths) {
    SceneObject* o = root->Find(path);
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    if (!button) {
      Log::Error(path + " is not found.");
      continue;
    }
    button->AddListener([this] { Paint(); });
  }
  ShowCounter();
}

void DemoPainter::Paint() {
  if (colors.empty()) return;
  Color c = colors[coats % colors.size()];
  ++coats;
  SceneObject* door = Object()->Root()->Find(doorPath);
  if (Image* image = door ? door->GetComponent<Image>() : nullptr) image->SetColor(c);
  else Log::Error(doorPath + " is not found.");
  ShowCounter();
}

void DemoPainter::ShowCounter() {
  SceneObject* o = Object()->Root()->Find(counterPath);
  Text* text = o ? o->GetComponent<Text>() : nullptr;
  if (!text) {
    Log::Error(counterPath + " is not found.");
    return;
  }
  std::string line = "塗った回数 <b>" + std::to_string(coats) + "</b> ・ Coats <b>" + std::to_string(coats) + "</b>\n";
  if (coats == 0 || colors.empty()) {
    line += "まだ塗っていません ・ Not painted yet";
  } else {
    size_t i = (coats - 1) % colors.size();
    std::string hex = colors[i].ToHex().substr(0, 7);
    line += "<color=" + hex + ">■</color> " + (i < names.size() ? names[i] : hex);
  }
  text->SetText(line);
}

ENGINE_REGISTER_COMPONENT(DemoPainter);
