// roomnames [--namespace NS] --messages FILE --message-keys OUT.h --sounds DIR... [--clips TEMPLATE.xml]
//           --sound-names OUT.h
//
// Writes two headers of string constants for a room's code (in namespace NS when given):
// - `MessageKey`: one constant per message of the message asset, named after its key with every "."
//   turned into "_" ("sub_room_white.hint" is `sub_room_white_hint`), in the asset's order;
// - `Sounds`: one constant per sound file of the DIRs (its name without the extension), equal to its
//   name; a file of a later DIR replaces the one of the same name in an earlier one, as a room's
//   sounds replace the framework's in the game's assembled folder.
// Each struct also has `ALL`, every value in order, for checks that walk them.
//
// The build stops, naming file and line, when the assets cannot be trusted: a message asset that is
// not well-formed, a message without a key, a repeated key, a message without a Japanese or an
// English text, two keys that would make the same constant, a sound file whose name is no C++ name,
// or (with --clips) a sound manager whose `clips` list and the sound files disagree. A header is
// rewritten only when it changes, so the room's code is not rebuilt for nothing.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int failures = 0;

void Fail(const std::string& message) {
  std::cerr << "roomnames: " << message << "\n";
  ++failures;
}

// The 1-based line of a byte offset in `text`.
int LineOf(const std::string& text, std::ptrdiff_t offset) {
  if (offset < 0) return 0;
  const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

bool ReadFile(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail("cannot read " + file.string());
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool IsIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The concatenated text of every descendant, as the text manager reads it.
std::string TextContent(const pugi::xml_node& element) {
  std::string out;
  for (pugi::xml_node n : element.children()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    else if (n.type() == pugi::node_element) out += TextContent(n);
  }
  return out;
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

struct Constant {
  std::string name, value;
};

std::vector<Constant> MessageKeys(const fs::path& file) {
  std::vector<Constant> keys;
  std::string text;
  if (!ReadFile(file, text)) return keys;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    Fail(file.string() + ":" + std::to_string(LineOf(text, parsed.offset)) + ": not well-formed XML (" +
         parsed.description() + ")");
    return keys;
  }
  std::map<std::string, std::string> constantOwner;  // constant -> key
  for (const pugi::xpath_node& found : doc.select_nodes("//message")) {
    const pugi::xml_node message = found.node();
    const std::string where = file.string() + ":" + std::to_string(LineOf(text, message.offset_debug()));
    const pugi::xml_attribute key = message.attribute("key");
    if (!key || !*key.value()) {
      Fail(where + ": a message without a key");
      continue;
    }
    const std::string value = key.value();
    for (const char* language : {"ja", "en"})
      if (!message.child(language) || IsBlank(TextContent(message.child(language))))
        Fail(where + ": the message \"" + value + "\" has no <" + language + "> text");
    std::string name = value;
    std::replace(name.begin(), name.end(), '.', '_');
    if (!IsIdentifier(name)) {
      Fail(where + ": the key \"" + value + "\" makes no C++ name (letters, digits, '_' and '.' only)");
      continue;
    }
    const auto [owner, fresh] = constantOwner.emplace(name, value);
    if (!fresh) {
      Fail(where + ": the key \"" + value + "\" " +
           (owner->second == value ? "is repeated" : "makes the same constant as \"" + owner->second + "\""));
      continue;
    }
    keys.push_back({name, value});
  }
  return keys;
}

std::vector<Constant> SoundNames(const std::vector<fs::path>& dirs) {
  std::map<std::string, fs::path> byName;  // sorted by name, each the last folder's
  for (const fs::path& dir : dirs) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file()) files.push_back(entry.path());
    if (ec) Fail("cannot list the sound folder " + dir.string() + ": " + ec.message());
    std::sort(files.begin(), files.end());
    std::set<std::string> seen;
    for (const fs::path& file : files) {
      const std::string name = file.stem().string();
      if (!IsIdentifier(name)) {
        Fail(file.string() + ": a sound's name must be a C++ name (letters, digits, '_')");
        continue;
      }
      if (!seen.insert(name).second) {
        Fail(file.string() + ": a second sound named " + name);
        continue;
      }
      byName[name] = file;
    }
  }
  std::vector<Constant> sounds;
  for (const auto& [name, file] : byName) sounds.push_back({name, name});
  return sounds;
}

// The sound manager plays only the clips its `clips` list names: a file left out of it, or a name in
// it without a file, is a sound that the game would never play.
void CheckClips(const fs::path& file, const std::vector<Constant>& sounds) {
  std::string text;
  if (!ReadFile(file, text)) return;
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) {
    Fail(file.string() + ": not well-formed XML");
    return;
  }
  const pugi::xml_node manager = doc.select_node("//SoundManager").node();
  if (!manager) {
    Fail(file.string() + ": no <SoundManager> to check the sounds against");
    return;
  }
  const std::string where = file.string() + ":" + std::to_string(LineOf(text, manager.offset_debug()));
  std::set<std::string> clips;
  std::stringstream list(manager.attribute("clips").value());
  for (std::string item; std::getline(list, item, ';');) {
    item.erase(0, item.find_first_not_of(" \t\r\n"));
    item.erase(item.find_last_not_of(" \t\r\n") + 1);
    if (!item.empty()) clips.insert(item);
  }
  std::set<std::string> files;
  for (const Constant& s : sounds) files.insert(s.name);
  for (const std::string& clip : clips)
    if (!files.count(clip)) Fail(where + ": the clip " + clip + " has no sound file");
  for (const std::string& name : files)
    if (!clips.count(name)) Fail(where + ": the sound file " + name + " is missing from the clips list");
}

std::string Header(const std::string& comment, const std::string& ns, const std::string& structName,
                   const std::vector<Constant>& constants) {
  std::ostringstream text;
  text << "// Written by tools/roomnames from " << comment << ": do not edit.\n#pragma once\n\n";
  if (!ns.empty()) text << "namespace " << ns << " {\n\n";
  text << "struct " << structName << " {\n";
  for (const Constant& c : constants)
    text << "  static constexpr const char* " << c.name << " = \"" << c.value << "\";\n";
  text << "  static constexpr const char* ALL[] = {";
  for (std::size_t i = 0; i < constants.size(); ++i) text << (i ? ", " : "") << "\"" << constants[i].value << "\"";
  if (constants.empty()) text << "nullptr";
  text << "};\n};\n";
  if (!ns.empty()) text << "\n}  // namespace " << ns << "\n";
  return text.str();
}

void WriteIfChanged(const fs::path& out, const std::string& text) {
  std::ifstream current(out, std::ios::binary);
  std::stringstream old;
  old << current.rdbuf();
  if (old.str() == text) return;
  fs::create_directories(out.parent_path());
  std::ofstream(out, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path messages, messageKeysOut, clips, soundNamesOut;
  std::vector<fs::path> soundDirs;
  std::string ns;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--namespace") ns = next();
    else if (arg == "--messages") messages = next();
    else if (arg == "--message-keys") messageKeysOut = next();
    else if (arg == "--sounds") soundDirs.emplace_back(next());
    else if (arg == "--clips") clips = next();
    else if (arg == "--sound-names") soundNamesOut = next();
    else {
      std::cerr << "roomnames: unknown argument " << arg << "\n";
      return 2;
    }
  }
  if (messages.empty() != messageKeysOut.empty() || soundDirs.empty() != soundNamesOut.empty() ||
      (messages.empty() && soundDirs.empty())) {
    std::cerr << "usage: roomnames [--namespace NS] --messages FILE --message-keys OUT.h --sounds DIR... "
                 "[--clips TEMPLATE.xml] --sound-names OUT.h\n";
    return 2;
  }
  if (!ns.empty() && !IsIdentifier(ns)) {
    std::cerr << "roomnames: the namespace must be a C++ name, not " << ns << "\n";
    return 2;
  }
  std::vector<Constant> keys, sounds;
  if (!messages.empty()) keys = MessageKeys(messages);
  if (!soundDirs.empty()) {
    sounds = SoundNames(soundDirs);
    if (!clips.empty()) CheckClips(clips, sounds);
  }
  if (failures) return 1;
  if (!messages.empty()) WriteIfChanged(messageKeysOut, Header("the room's message asset", ns, "MessageKey", keys));
  if (!soundDirs.empty()) WriteIfChanged(soundNamesOut, Header("the game's sound files", ns, "Sounds", sounds));
  return 0;
}
