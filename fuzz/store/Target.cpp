// The store reader: any file text is either refused with a reason or read, and what is read writes
// out to a text that reads back to the same values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/StoreContents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  auto contents = Engine::Store::ParseStore(text, problem);
  if (!contents) {
    if (problem.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  std::string again;
  auto back = Engine::Store::ParseStore(Engine::Store::Serialise(*contents), again);
  if (!back || back->ints != contents->ints || back->strings != contents->strings) std::abort();
  return 0;
}
