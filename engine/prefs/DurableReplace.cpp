#include "engine/prefs/DurableReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Engine::Store {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

// Order: the new text is written to a temporary file and flushed; then the current file becomes the
// backup; then the temporary file takes the name; then the folder is flushed. At every instant a
// sound file or a sound backup exists.
namespace {

bool KeepBackup(const std::string& path, const std::string& backup) {
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
  if (::link(path.c_str(), backup.c_str()) == 0 || errno == ENOENT) return true;
  return ::rename(path.c_str(), backup.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

bool ReplaceDurably(const std::string& path, const std::string& text, const std::string& backup, std::string& error,
                    bool& replaced) {
  replaced = false;
  const std::string tmp = path + ".tmp";
  // A fresh file every time: whatever is in the way (an interrupted save, a FIFO that would block
  // the open) goes first.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    ::unlink(tmp.c_str());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    error = "cannot create " + tmp + ": " + ErrnoText(errno);
    return false;
  }
  if (!WriteAll(fd, text) || ::fdatasync(fd) != 0) {
    error = "cannot write " + tmp + ": " + ErrnoText(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  // The current file stays under its name until the new one takes it: the backup is a second link
  // to it, so that a process killed at any instant leaves a whole store at `path`. A file system
  // without links gets the backup by a rename, with a moment in which only the backup is there.
  if (!backup.empty() && !KeepBackup(path, backup)) {
    error = "cannot keep the backup " + backup + ": " + ErrnoText(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + ErrnoText(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  replaced = true;
  if (!SyncFolder(FolderOf(path))) {
    error = "cannot flush the folder of " + path + ": " + ErrnoText(errno);
    return false;
  }
  return true;
}

}  // namespace Engine::Store
