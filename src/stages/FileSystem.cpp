#include "FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The one place that speaks to the operating system about data files.

namespace veltrix {

std::string ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw DataFileError(path + " cannot be read: " + std::strerror(errno) + ".");
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw DataFileError(path + " cannot be read: " + std::strerror(error) + ".");
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

void SaveFileAtomically(const std::string& path, std::string_view content) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const std::string staging = path + ".new";
  auto fail = [&](const char* what, int error) {
    throw DataFileError(path + " cannot be " + what + ": " + std::strerror(error) +
                        ". The file on disk is as it was before.");
  };

  // An unnamed file vanishes by itself if the program dies while writing;
  // only the short step from link to rename ever leaves a named one, and the
  // next save replaces it.
  bool named = false;
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) {
    ::unlink(staging.c_str());
    fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fail("written", errno);
    named = true;
  }
  auto abandon = [&](int error) {
    ::close(fd);
    if (named) ::unlink(staging.c_str());
    fail("written", error);
  };
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) abandon(errno);
  if (!named) {
    ::unlink(staging.c_str());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, staging.c_str(), AT_SYMLINK_FOLLOW) != 0)
      abandon(errno);
    named = true;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(staging.c_str());
    fail("written", error);
  }
  if (::rename(staging.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(staging.c_str());
    fail("replaced", error);
  }
  // Make the rename itself durable.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

std::string MyPath() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("./");
  path.erase(path.rfind('/') + 1);
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace veltrix
