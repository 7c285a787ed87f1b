// objectpaths --out FILE [--namespace NS] [--assets DIR]... SCENE.xml...
//
// For every scene file (a template whose root object is a face or a close-up), writes a struct
// "NM" + the root's name holding one string constant per distinct object name below the root, in
// hierarchy order: the constant is the object's own name in lower camel case, its value the path from
// the root ("HistoryInputRect/Image" is `image`). A name seen again keeps its first path. Instances
// of templates are expanded from the asset folders (the last folder given wins, as the game's
// assembled folder does). `ALL` lists every path of the struct, for checks that walk the tables, and
// the X-macro OBJECT_PATH_TABLES(X) names every struct, so that such a check lists them once.
//
// The output is rewritten only when it changes, so the room's code is not rebuilt for nothing.
#include <pugixml.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> assetDirs;
int failures = 0;

void Fail(const std::string& message) {
  std::cerr << "objectpaths: " << message << "\n";
  ++failures;
}

bool IsKeyword(const std::string& word) {
  static const std::set<std::string> words{
      "alignas", "alignof",  "and",      "asm",       "auto",     "bool",      "break",     "case",     "catch",
      "char",    "class",    "const",    "constexpr", "continue", "default",   "delete",    "do",       "double",
      "else",    "enum",     "explicit", "export",    "extern",   "false",     "float",     "for",      "friend",
      "goto",    "if",       "inline",   "int",       "long",     "mutable",   "namespace", "new",      "noexcept",
      "not",     "nullptr",  "operator", "or",        "private",  "protected", "public",    "register", "return",
      "short",   "signed",   "sizeof",   "static",    "struct",   "switch",    "template",  "this",     "throw",
      "true",    "try",      "typedef",  "typeid",    "typename", "union",     "unsigned",  "using",    "virtual",
      "void",    "volatile", "while",    "xor"};
  return words.count(word) > 0;
}

// "HistoryInputRect" -> "historyInputRect"; characters a C++ name cannot hold become "_".
std::string ConstantName(const std::string& objectName) {
  std::string name;
  for (char c : objectName) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name = "_" + name;
  name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  if (IsKeyword(name)) name += "_";
  return name;
}

bool LoadTemplate(const std::string& relative, pugi::xml_document& doc) {
  for (auto dir = assetDirs.rbegin(); dir != assetDirs.rend(); ++dir) {
    const fs::path file = *dir / relative;
    if (!fs::is_regular_file(file)) continue;
    if (doc.load_file(file.c_str())) return true;
    Fail(file.string() + ": not well-formed XML");
    return false;
  }
  Fail("template " + relative + " is in none of the asset folders");
  return false;
}

struct Table {
  std::string name;
  std::vector<std::pair<std::string, std::string>> constants;  // constant, path
  std::set<std::string> seenNames, seenConstants;
  std::vector<std::string> paths;
};

void Walk(const pugi::xml_node& element, const std::string& prefix, Table& table, int depth);

void Visit(const std::string& name, const pugi::xml_node& element, const pugi::xml_node* templateRoot,
           const std::string& prefix, Table& table, int depth) {
  const std::string path = prefix.empty() ? name : prefix + "/" + name;
  table.paths.push_back(path);
  if (table.seenNames.insert(name).second) {
    std::string constant = ConstantName(name);
    while (!table.seenConstants.insert(constant).second) constant += "_";
    table.constants.emplace_back(constant, path);
  }
  if (templateRoot) Walk(*templateRoot, path, table, depth + 1);
  Walk(element, path, table, depth + 1);
}

void Walk(const pugi::xml_node& element, const std::string& prefix, Table& table, int depth) {
  if (depth > 64) {
    Fail("objects nested deeper than 64 levels under " + prefix);
    return;
  }
  for (pugi::xml_node child : element.children()) {
    const std::string tag = child.name();
    if (tag == "object") {
      Visit(child.attribute("name").value(), child, nullptr, prefix, table, depth);
    } else if (tag == "instance") {
      pugi::xml_document doc;
      if (!LoadTemplate(child.attribute("template").value(), doc)) continue;
      pugi::xml_node root = doc.document_element();
      const std::string name =
          child.attribute("name") ? child.attribute("name").value() : root.attribute("name").value();
      Visit(name, child, &root, prefix, table, depth);
    }
  }
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, ns;
  std::vector<fs::path> scenes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--out") out = next();
    else if (arg == "--namespace") ns = next();
    else if (arg == "--assets") assetDirs.emplace_back(next());
    else scenes.emplace_back(arg);
  }
  if (out.empty()) {
    std::cerr << "usage: objectpaths --out FILE [--namespace NS] [--assets DIR]... SCENE.xml...\n";
    return 2;
  }
  std::ostringstream text;
  text << "// Written by tools/objectpaths from the room's scene files: do not edit.\n#pragma once\n";
  if (!ns.empty()) text << "\nnamespace " << ns << " {\n";
  std::set<std::string> tableNames;
  std::vector<std::string> tableOrder;
  for (const fs::path& scene : scenes) {
    pugi::xml_document doc;
    if (!doc.load_file(scene.c_str())) {
      Fail(scene.string() + ": not well-formed XML");
      continue;
    }
    pugi::xml_node root = doc.document_element();
    Table table;
    table.name = std::string("NM") + root.attribute("name").value();
    if (std::string(root.name()) != "object" || !tableNames.insert(table.name).second) {
      Fail(scene.string() + ": the root must be an <object> with a name of its own");
      continue;
    }
    tableOrder.push_back(table.name);
    Walk(root, "", table, 0);
    text << "\nstruct " << table.name << " {\n";
    for (const auto& [constant, path] : table.constants)
      text << "  static constexpr const char* " << constant << " = " << Quoted(path) << ";\n";
    text << "  static constexpr const char* ALL[] = {";
    for (std::size_t i = 0; i < table.paths.size(); ++i) text << (i ? ", " : "") << Quoted(table.paths[i]);
    if (table.paths.empty()) text << "nullptr";
    text << "};\n};\n";
  }
  if (!ns.empty()) text << "\n}  // namespace " << ns << "\n";
  text << "\n#define OBJECT_PATH_TABLES(X)";
  for (const std::string& name : tableOrder) text << " X(" << (ns.empty() ? "" : ns + "::") << name << ")";
  text << "\n";
  if (failures) return 1;
  std::ifstream current(out);
  std::stringstream old;
  old << current.rdbuf();
  if (old.str() != text.str()) {
    fs::create_directories(fs::path(out).parent_path());
    std::ofstream(out) << text.str();
  }
  return 0;
}
