// --warp STEP: the room as it stands once step STEP of its walkthrough is done, for makers and
// testers. The walkthrough is played headless first, from a fresh start on a store in memory (the
// statistics server is not told); what the store then holds becomes the game the room continues.
#pragma once

#include <string>

#include "engine/prefs/StoreContents.h"

// What a warp starts from: the store as the walkthrough left it, and whether the room was still
// being played then (a step that walks out of the door leaves a finished game, whose start is the
// title with Continue disabled).
struct WarpedGame {
  Engine::Store::Contents store;
  bool inRoom = false;
};

// Plays the assembled asset folder's walkthrough through `step` and answers what it left. False with
// the reason (an unknown step, a command the game refused) otherwise. Leaves every module as a fresh
// process has it (Engine::ResetAll).
bool PlayWalkthroughThrough(int step, WarpedGame& warped, std::string& problem);

// Replaces what the open store holds with the warped store and saves it; when the room was being
// played, the next room scene continues it.
void ContinueFrom(const WarpedGame& warped);
