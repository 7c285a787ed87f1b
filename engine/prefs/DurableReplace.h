// Replacing a file durably: the new text reaches the disk before it takes the file's name, and the
// previous generation can be kept as a backup.
#pragma once

#include <string>

namespace Engine::Store {

// The folder holding `path` ("." for a bare name).
std::string FolderOf(const std::string& path);

// Writes `text` to `path` through `path`.tmp. When `backup` is not empty, the current file becomes
// `backup` first (a missing current file is no error). On failure answers false with `error` set;
// `replaced` tells whether `path` already holds the new text (only the folder flush failed then).
bool ReplaceDurably(const std::string& path, const std::string& text, const std::string& backup, std::string& error,
                    bool& replaced);

}  // namespace Engine::Store
