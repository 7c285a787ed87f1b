/*
 * Checks the room's face list both when storing and when reading the resume face. If the player
 * goes from a listed face A to an unlisted face B, A stays stored, and a continued game resumes
 * there.
 */
#include "karv/state/ResumePositionSaver.h"

#include <algorithm>

#include "engine/prefs/Preferences.h"

namespace Karv {

ResumePositionSaver::ResumePositionSaver(std::optional<std::vector<std::string>> faces)
    : saveFaceNames(std::move(faces)) {}

bool ResumePositionSaver::IsListed(const std::string& face) const {
  return saveFaceNames && std::find(saveFaceNames->begin(), saveFaceNames->end(), face) != saveFaceNames->end();
}

void ResumePositionSaver::Save(const std::string& face) const {
  if (!IsListed(face)) return;
  Engine::Preferences::SetString(CURRENT_FACE_KEY, face);
  Engine::Preferences::Save();
}

std::string ResumePositionSaver::Load(const std::string& initialFace) const {
  if (!Engine::Preferences::HasString(CURRENT_FACE_KEY)) return initialFace;
  std::string face = Engine::Preferences::GetString(CURRENT_FACE_KEY, initialFace);
  return IsListed(face) ? face : initialFace;
}

}  // namespace Karv
