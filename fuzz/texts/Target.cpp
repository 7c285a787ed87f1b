// The text-asset reader: any text, as the message asset and as the hint asset, loads what it can and
// reports the rest; lookups of every key then answer.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "karv/services/TextAssetManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (Engine::Log::SetEcho(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Karv::TextAssetManager manager;
  manager.SetMessageAsset(Karv::TextAsset::FromText("texts/messages.xml", text));
  manager.SetHintAsset(Karv::TextAsset::FromText("texts/hints.xml", text));
  manager.LoadAssets();
  for (const std::string& key : Karv::TextAssetManager::GetAllMessageKeys()) manager.FindMessage(key);
  for (const auto& node : Karv::TextAssetManager::GetHintNodeList()) manager.HintLine(node);
  Engine::Log::TakeRecent();
  return 0;
}
