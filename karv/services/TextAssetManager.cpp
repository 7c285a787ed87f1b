#include "karv/services/TextAssetManager.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LineIndex.h"
#include "engine/core/Log.h"
#include "karv/settings/GameSettings.h"

namespace Karv {

namespace {

// Visits the elements of that name below `root` in document order, without recursion so that a
// deeply nested file cannot exhaust the stack. Stops when `visit` answers false.
void ForEachElement(const pugi::xml_node& root, const char* name, const std::function<bool(pugi::xml_node)>& visit) {
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0 && !visit(n)) return;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling() && n != root) n = n.parent();
    if (!n || n == root) return;
    n = n.next_sibling();
  }
}

// In a tree cut short by a syntax error, only elements that the parser got past are whole: those
// with anything after them in document order.
bool IsComplete(pugi::xml_node node) {
  for (; node && node.type() != pugi::node_document; node = node.parent())
    if (node.next_sibling()) return true;
  return false;
}

int LineAt(const Engine::LineIndex& lines, std::ptrdiff_t offset) {
  return offset < 0 ? 0 : lines.LineOf(static_cast<std::size_t>(offset));
}

std::string Where(const TextAsset& asset, int line) {
  return asset.name + (line > 0 ? ":" + std::to_string(line) : "");
}

// White space as the platform's string trimming knows it, ideographic space included (UTF-8).
size_t WhiteSpaceAt(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  static const char* wide[] = {"\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\xA8",
                               "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
  for (const char* w : wide) {
    size_t n = std::strlen(w);
    if (s.compare(i, n, w) == 0) return n;
  }
  // U+2000 to U+200A
  if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
      static_cast<unsigned char>(s[i + 2]) <= 0x8A)
    return 3;
  return 0;
}

size_t WhiteSpaceEndingAt(const std::string& s, size_t end) {
  // Walk back to the start of the last code point, then test it.
  if (end == 0) return 0;
  size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && end - start < 4) --start;
  size_t n = WhiteSpaceAt(s, start);
  return n == end - start ? n : 0;
}

const std::vector<pugi::xml_node>& NoHints() {
  static const std::vector<pugi::xml_node> none;
  return none;
}

}  // namespace

TextAsset TextAsset::Load(const std::string& relativePath) {
  TextAsset asset;
  asset.name = relativePath;
  asset.present = Engine::Assets::ReadText(relativePath, asset.text);
  return asset;
}

TextAssetManager::TextAssetManager() = default;
TextAssetManager::~TextAssetManager() = default;

void TextAssetManager::DescribeFields(Engine::Fields& f) { f.Add("message", messagePath).Add("hint", hintPath); }

void TextAssetManager::OnFieldsSet() {
  // An empty value is an asset left unassigned, not the asset folder itself; a copy of a manager
  // that read its assets already does not read them again.
  if (!messagePath.empty() && message.name != messagePath) message = TextAsset::Load(messagePath);
  if (!hintPath.empty() && hint.name != hintPath) hint = TextAsset::Load(hintPath);
}

void TextAssetManager::Awake() {
  CheckInstance();
  LoadAssets();
}

bool TextAssetManager::Parse(const TextAsset& asset, pugi::xml_document& document, unsigned options) const {
  pugi::xml_parse_result result = document.load_buffer(asset.text.data(), asset.text.size(), options);
  if (result) return true;
  Engine::Log::Error(Where(asset, LineAt(Engine::LineIndex(asset.text), result.offset)) +
                     ": the text asset is not well-formed XML (" + result.description() + "); loading stops here");
  return false;
}

void TextAssetManager::LoadAssets() {
  if (loaded) return;
  loaded = true;

  if (message.present) {
    pugi::xml_document document;
    // Blank text between elements inside a message text is part of it ("<b>a</b> <i>b</i>").
    bool wellFormed = Parse(message, document, pugi::parse_default | pugi::parse_ws_pcdata);
    if (!LoadMessages(document, wellFormed) || !wellFormed) return;
  } else {
    Engine::Log::Warning("TextAssetManager on " + (Object() ? Object()->Path() : std::string("?")) +
                         " has no message asset");
  }

  if (!hint.present) return;
  auto document = std::make_unique<pugi::xml_document>();
  // The hint window walks these elements; blank text between them would only get in its way.
  bool wellFormed = Parse(hint, *document, pugi::parse_default);
  ForEachElement(*document, "hint", [&](pugi::xml_node node) {
    if (!wellFormed && !IsComplete(node)) return false;
    hintNodeList.push_back(node);
    return true;
  });
  hintDocument = std::move(document);
}

bool TextAssetManager::LoadMessages(const pugi::xml_document& document, bool complete) {
  bool ok = true;
  // Counted once: an asset of many messages would otherwise count its lines once per message.
  const Engine::LineIndex lines(message.text);
  ForEachElement(document, "message", [&](pugi::xml_node node) {
    if (!complete && !IsComplete(node)) return false;
    int line = LineAt(lines, node.offset_debug());
    pugi::xml_attribute keyAttribute = node.attribute("key");
    if (!keyAttribute) {
      Engine::Log::Error(Where(message, line) + ": a message without a key is skipped");
      return true;
    }
    std::string key = keyAttribute.value();
    if (messageDictionary.count(key)) {
      Engine::Log::Error(Where(message, line) + ": the message key \"" + key +
                         "\" is repeated; loading of the text assets stops here");
      ok = false;
      return false;
    }
    MessageData data;
    for (const char* language : {"ja", "en"}) {
      pugi::xml_node text = node.child(language);
      std::string& target = language[0] == 'j' ? data.ja : data.en;
      if (!text) {
        Engine::Log::Error(Where(message, line) + ": the message \"" + key + "\" has no <" + language + "> text");
        continue;
      }
      target = TrimAndNewLine(TextContent(text));
    }
    messageDictionary.emplace(key, messageList.size());
    messageList.emplace_back(std::move(key), std::move(data));
    return true;
  });
  return ok;
}

std::string TextAssetManager::GetMessage(const std::string& key) {
  TextAssetManager* self = Instance();
  if (!self) return "";
  const MessageData* data = self->FindMessage(key);
  if (!data) {
    Engine::Log::Error("unknown message key: " + key);
    return "";
  }
  switch (GameSettings::language) {
    case LanguageType::Ja: return data->ja;
    case LanguageType::En: return data->en;
  }
  return "";
}

const MessageData* TextAssetManager::FindMessage(const std::string& key) const {
  auto it = messageDictionary.find(key);
  return it == messageDictionary.end() ? nullptr : &messageList[it->second].second;
}

std::string TextAssetManager::TrimAndNewLine(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end) {
    size_t n = WhiteSpaceAt(text, begin);
    if (!n) break;
    begin += n;
  }
  while (end > begin) {
    size_t n = WhiteSpaceEndingAt(text, end);
    if (!n) break;
    end -= n;
  }
  std::string out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    if (text[i] == '\\' && i + 1 < end && text[i + 1] == 'n') {
      out += '\n';
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string TextAssetManager::TextContent(const pugi::xml_node& element) {
  std::string out;
  pugi::xml_node n = element.first_child();
  while (n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling() && n != element) n = n.parent();
    if (!n || n == element) break;
    n = n.next_sibling();
  }
  return out;
}

const std::vector<pugi::xml_node>& TextAssetManager::GetHintNodeList() {
  TextAssetManager* self = Instance();
  return self ? self->hintNodeList : NoHints();
}

std::vector<std::string> TextAssetManager::GetAllMessageKeys() {
  std::vector<std::string> keys;
  if (TextAssetManager* self = Instance())
    for (const auto& [key, data] : self->messageList) keys.push_back(key);
  return keys;
}

int TextAssetManager::HintLine(const pugi::xml_node& node) const {
  if (!hintLines) hintLines = std::make_unique<Engine::LineIndex>(hint.text);
  return LineAt(*hintLines, node.offset_debug());
}

ENGINE_REGISTER_COMPONENT(TextAssetManager);

}  // namespace Karv
