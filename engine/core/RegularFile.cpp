/*
 * Reads a whole file into memory if it is a regular file no larger than the caller's limit.
 * ReadWhole opens the path first and examines the open descriptor, so the kind and size it tests
 * belong to the very file it reads, even if the path is replaced meanwhile. The result carries the
 * outcome and errno, which Problem turns into words.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

std::string RegularFile::Problem() const {
  switch (outcome) {
    case Outcome::Read: return "";
    case Outcome::Missing:
    case Outcome::Unreadable: return std::strerror(error);
    case Outcome::NotRegular: return "it is not a regular file";
    case Outcome::TooLarge: return "it is too large (" + std::to_string(size) + " bytes)";
  }
  return "";
}

RegularFile RegularFile::ReadWhole(const std::string& path, std::uintmax_t most, Links links) {
  RegularFile file;
  // O_NONBLOCK: the open of a FIFO returns at once instead of waiting for a writer.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0));
  if (fd < 0) {
    file.error = errno;
    // Under O_NOFOLLOW a symbolic link at the end of the path fails with ELOOP, so it counts as
    // the wrong kind of file.
    file.outcome = errno == ENOENT                            ? Outcome::Missing
                   : errno == ELOOP && links == Links::Refuse ? Outcome::NotRegular
                                                              : Outcome::Unreadable;
    return file;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    file.outcome = Outcome::NotRegular;
    return file;
  }
  file.size = static_cast<std::uintmax_t>(st.st_size);
  if (file.size > most) {
    ::close(fd);
    file.outcome = Outcome::TooLarge;
    return file;
  }
  file.text.resize(static_cast<std::size_t>(file.size));
  std::size_t got = 0;
  while (got < file.text.size()) {
    const ssize_t r = ::read(fd, file.text.data() + got, file.text.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) file.error = errno;
    // Zero means the file ended before the size fstat gave; the text is then cut to what arrived
    // and still counts as read.
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  file.text.resize(got);
  file.outcome = file.error != 0 ? Outcome::Unreadable : Outcome::Read;
  if (file.error != 0) file.text.clear();
  return file;
}

}  // namespace Engine
