// Reading JSON text without exceptions escaping: a syntax error and a number out of range (1e400)
// alike are answered as a message with the line they are on.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

// Parses `text` into `out`. On failure answers false, with `line` the line of the problem (from 1)
// and `error` the reader's account of it.
bool ReadJson(const std::string& text, nlohmann::json& out, int& line, std::string& error);

}  // namespace Engine
