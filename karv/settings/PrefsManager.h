// Named accessors for the application-level entries of the preferences store (the room's own state
// keys belong to the room model).
#pragma once

namespace Karv {

class PrefsManager {
 public:
  // The room's flag of that name: 1 while a resumable game exists.
  static constexpr const char* FIRST_KEY = "First";
  static constexpr const char* COMPLETED_KEY = "completed_at_least_once";
  static constexpr const char* POLICY_ACCEPTED_KEY = "policy_accepted";
  static constexpr const char* TUTORIAL_SHOWN_KEY = "tutorial_shown";

  static bool SaveDataExists();
  // Records that the room has been escaped at least once, and flushes the store.
  static void SaveComplete();
  // The policy entries reach the disk with the next flush of the store.
  static void SavePolicyAccepted();
  static void SavePolicyCancel();
  static bool IsPolicyAccepted();
};

}  // namespace Karv
