/*
 * Keeps yes/no facts as integers in the preferences store, where only 1 counts as yes and a
 * missing entry reads as 0, so a fresh store answers no.
 */
#include "karv/settings/PrefsManager.h"

#include "engine/prefs/Preferences.h"

namespace Karv {

bool PrefsManager::SaveDataExists() { return Engine::Preferences::GetInt(FIRST_KEY, 0) == 1; }

void PrefsManager::SaveComplete() {
  Engine::Preferences::SetInt(COMPLETED_KEY, 1);
  Engine::Preferences::Save();
}

void PrefsManager::SavePolicyAccepted() { Engine::Preferences::SetInt(POLICY_ACCEPTED_KEY, 1); }

void PrefsManager::SavePolicyCancel() { Engine::Preferences::SetInt(POLICY_ACCEPTED_KEY, 0); }

bool PrefsManager::IsPolicyAccepted() { return Engine::Preferences::GetInt(POLICY_ACCEPTED_KEY, 0) == 1; }

}  // namespace Karv
