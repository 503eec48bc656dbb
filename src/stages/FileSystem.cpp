#include "FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

namespace {

constexpr const char* kDataFiles[] = {kStageFile, kBestFile, kPlayerFile};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// "/a/b/" as "/a/b", so the names built on it have single slashes.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path == "/" ? std::string() : path;
}

// $XDG_DATA_HOME, or ~/.local/share; relative values do not count.
std::string UserDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (IsAbsolute(xdg)) return WithoutTrailingSlashes(xdg);
  const char* home = std::getenv("HOME");
  if (!IsAbsolute(home)) {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (!IsAbsolute(home))
    throw DataFileError("記録を置くフォルダが決まりません（XDG_DATA_HOME も HOME もありません）。");
  // The folders below the home are made when missing, the home itself never.
  struct stat st;
  if (::stat(home, &st) != 0 || !S_ISDIR(st.st_mode))
    throw DataFileError("ホームフォルダ " + std::string(home) + " がないため、記録を置けません。");
  return WithoutTrailingSlashes(home) + "/.local/share";
}

// Makes dir (ending in "/") and the missing folders above it, private to the
// player as the XDG base directories are.
void MakeDirectories(const std::string& dir) {
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    throw DataFileError("記録を置くフォルダ " + dir + " を作れません（" + part + ": " + std::strerror(errno) + "）。");
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw DataFileError("記録を置くフォルダ " + dir + " を作れません（フォルダではありません）。");
}

}  // namespace

std::string DataDirectory(const std::string& programDir) {
  for (const char* name : kDataFiles)
    if (Exists(programDir + name)) return programDir;

  char resolved[PATH_MAX];
  const std::string shipped = programDir + "../share/veltrix/";
  if (!Exists(shipped + kStageFile) || ::realpath(shipped.c_str(), resolved) == nullptr) return programDir;
  const std::string shippedDir = std::string(resolved) + "/";

  const std::string dir = UserDataHome() + "/veltrix/";
  MakeDirectories(dir);
  for (const char* name : kDataFiles)
    if (!Exists(dir + name)) SaveFileAtomically(dir + name, ReadWholeFile(shippedDir + name));
  return dir;
}

}  // namespace veltrix
