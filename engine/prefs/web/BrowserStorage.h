// The preferences store in a browser page: the store's folder lives in the page's memory file
// system, and every write the store makes there (the store, its backup, a damaged file set aside) is
// mirrored into the browser's localStorage as one entry holding the whole folder, written in one
// step. So a change is kept whole or not at all, and the next visit finds the folder as it was:
// the store then reads it with its usual checks (a damaged store is said and set aside).
#pragma once

#include <string>

namespace Engine::BrowserStorage {

// Brings the folder's files back from the browser's storage (before the store is opened).
void Restore(const std::string& folder);
// Writes the folder's files into the browser's storage; false (logged) when the browser refuses
// (storage full or turned off), and play goes on with what is in memory.
bool Persist(const std::string& folder);

}  // namespace Engine::BrowserStorage
