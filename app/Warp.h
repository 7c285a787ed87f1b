// --warp STEP: the room as it stands once step STEP of its walkthrough is done, for makers and
// testers. The walkthrough is played headless first, from a fresh start on a store in memory (the
// statistics server is not told); what the store then holds becomes the game the room continues.
#pragma once

#include <string>

#include "engine/prefs/StoreContents.h"

// Plays the assembled asset folder's walkthrough through `step` and answers what the store held
// then. False with the reason (an unknown step, a command the game refused) otherwise. Leaves every
// module as a fresh process has it (Engine::ResetAll).
bool PlayWalkthroughThrough(int step, Engine::Store::Contents& store, std::string& problem);

// Replaces what the open store holds with `store`, saves it, and has the next room scene continue it.
void ContinueFrom(const Engine::Store::Contents& store);
