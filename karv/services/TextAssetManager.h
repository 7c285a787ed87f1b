// The text manager: loads the room's two XML text assets once (the message asset and the hint
// asset) and answers message lookups in the current language. A single instance; the lookups are
// static and go to it.
//
// Message asset: every element named `message`, wherever it stands, is one message; its attribute
// `key` is the message key and its first `ja` and `en` children hold the texts, written on one line
// with "\n" marking line breaks:
//   <messages>
//     <message key="door.light_off"><ja>暗い。</ja><en>It is dark.</en></message>
//   </messages>
// Hint asset: every element named `hint`, kept as XML for the hint window to read.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/LineIndex.h"
#include "karv/base/SingletonBehaviour.h"
#include "karv/services/MessageData.h"

namespace Karv {

// A text asset assigned to a component: its name (the asset path, used in messages) and content.
struct TextAsset {
  std::string name;
  std::string text;
  bool present = false;

  // Reads an asset below the asset folder; a missing file is logged and gives an absent asset.
  static TextAsset Load(const std::string& relativePath);
  static TextAsset FromText(std::string name, std::string text) { return {std::move(name), std::move(text), true}; }
};

class TextAssetManager : public SingletonBehaviour<TextAssetManager> {
 public:
  TextAssetManager();
  ~TextAssetManager() override;

  // Editor values: `message` and `hint`, asset paths such as "texts/messages.xml".
  void DescribeFields(Engine::Fields& fields) override;
  void OnFieldsSet() override;
  void Awake() override;

  // Assigning assets in code (tests, tools); takes effect at the next LoadAssets of an instance
  // that has not loaded yet.
  void SetMessageAsset(TextAsset asset) { message = std::move(asset); }
  void SetHintAsset(TextAsset asset) {
    hint = std::move(asset);
    hintLines.reset();
  }

  // Loads both assets; runs at most once per instance. A malformed message asset or a repeated key
  // stops loading at that point (the hint list is then not loaded); the error names asset and line.
  void LoadAssets();
  bool Loaded() const { return loaded; }

  // The text of `key` in GameSettings::language; "" (and "unknown message key: " + key in the
  // log) when the key is not loaded.
  static std::string GetMessage(const std::string& key);
  // Trims white space at both ends, then turns every backslash-n pair into a line break.
  static std::string TrimAndNewLine(const std::string& text);
  // The concatenated text of every descendant of `element`, as a reader of the document sees it.
  static std::string TextContent(const pugi::xml_node& element);
  // Every `hint` element of the hint asset in document order (empty without an instance).
  static const std::vector<pugi::xml_node>& GetHintNodeList();
  // Every message key in the order of the asset.
  static std::vector<std::string> GetAllMessageKeys();

  // nullptr when the key is not loaded; no logging.
  const MessageData* FindMessage(const std::string& key) const;
  const std::string& MessageAssetName() const { return message.name; }
  const std::string& HintAssetName() const { return hint.name; }
  // The line of `node` in the hint asset (0 when unknown), for messages about a hint entry.
  int HintLine(const pugi::xml_node& node) const;

 private:
  // Parses `asset`; on a syntax error logs it and keeps the partial tree. Answers false then.
  bool Parse(const TextAsset& asset, pugi::xml_document& document, unsigned options) const;
  bool LoadMessages(const pugi::xml_document& document, bool complete);

  // The asset paths of the editor values; each is read into its asset when it changes.
  std::string messagePath, hintPath;
  TextAsset message;
  TextAsset hint;
  bool loaded = false;
  std::vector<std::pair<std::string, MessageData>> messageList;  // asset order
  std::unordered_map<std::string, size_t> messageDictionary;     // key -> index in messageList
  std::unique_ptr<pugi::xml_document> hintDocument;              // owns the nodes of hintNodeList
  std::vector<pugi::xml_node> hintNodeList;
  mutable std::unique_ptr<Engine::LineIndex> hintLines;  // counted at the first question
};

}  // namespace Karv
