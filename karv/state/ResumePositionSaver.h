// Remembers the face on screen as the place a continued game resumes at, for the faces the room
// lists; the room model subscribes it to its current face.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Karv {

class ResumePositionSaver {
 public:
  static constexpr const char* CURRENT_FACE_KEY = "current_face";

  explicit ResumePositionSaver(std::optional<std::vector<std::string>> saveFaceNames);

  // Whether `face` is remembered; never true when the room lists no faces.
  bool IsListed(const std::string& face) const;
  // Stores a listed face under "current_face" and flushes the store; any other face is ignored.
  void Save(const std::string& face) const;
  // The stored resume face if it is one of the listed faces, else `initialFace`: a face that the
  // room no longer lists (or never did) must not strand the player on a picture that is not there.
  std::string Load(const std::string& initialFace) const;

 private:
  std::optional<std::vector<std::string>> saveFaceNames;
};

}  // namespace Karv
