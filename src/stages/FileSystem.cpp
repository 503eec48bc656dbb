#include "stages/FileSystem.h"

#include "stages/SystemReason.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

// Reading and replacing data files through the operating system.

namespace veltrix {

int (*saveFault)(SaveStep step, const std::string& path) = nullptr;
SaveBracket saveBracket;

namespace {

constexpr const char* kNotRegular = "普通のファイルではありません";

std::string TooLarge() {
  return "大きすぎます。データファイルは " + std::to_string(kMaxDataFileSize) + " バイトまでです";
}

// Why a file of this kind and size is no data file; empty when it may be.
std::string Unreadable(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return SystemReason(EISDIR);
  if (!S_ISREG(st.st_mode)) return kNotRegular;
  if (static_cast<unsigned long long>(st.st_size) > kMaxDataFileSize) return TooLarge();
  return {};
}

std::string DirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Fault(SaveStep step, const std::string& path) { return saveFault ? saveFault(step, path) : 0; }

// Staging files are named after the file they replace and the process that
// writes them: "DATAsample.txt.new-<pid>-<random>".
std::string StagingPrefix(const std::string& target) { return NameOf(target) + ".new-"; }

std::string StagingName(const std::string& target) {
  static std::random_device device;
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = target + ".new-" + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 8; ++i) name += kChars[device() % (sizeof kChars - 1)];
  return name;
}

// A copy of the game killed between naming its new file and renaming it
// leaves that file behind; the next save removes those of processes that are
// gone, and never one that another running copy is still writing.
void RemoveLeftStagingFiles(const std::string& target) {
  const std::string dir = DirOf(target);
  const std::string prefix = StagingPrefix(target);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size()) continue;
    pid_t pid = 0;
    bool digits = true;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
      if (name[i] < '0' || name[i] > '9' || pid > 10000000)
        digits = false;
      else
        pid = pid * 10 + (name[i] - '0');
    }
    if (!digits) continue;
    if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) ::unlinkat(::dirfd(d), name.c_str(), 0);
  }
  ::closedir(d);
}

// The file a save of path replaces: path itself, or where its symbolic
// links lead (which need not exist yet). Returns 0 or an error number.
int FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (hops == 40) return ELOOP;
    char buffer[4096];
    const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == sizeof buffer) return ENAMETOOLONG;
    const std::string link(buffer, static_cast<std::size_t>(n));
    target = link.front() == '/' ? link : DirOf(target) + link;
  }
}

// Whether this user may write path, by the effective ids. A page has no
// set-user-id to tell apart, and Emscripten asserts on AT_EACCESS.
bool Writable(const std::string& path) {
#ifdef __EMSCRIPTEN__
  return ::access(path.c_str(), W_OK) == 0;
#else
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
#endif
}

// One new file on its way to replacing a data file. Whatever has not been
// renamed into place is removed when the object goes.
class StagedFile {
 public:
  explicit StagedFile(std::string path) : path_(std::move(path)) {}
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!staging_.empty()) ::unlink(staging_.c_str());
  }

  // Writes content, flushed and named, beside the file it replaces. Returns
  // why it could not, or "".
  std::string Prepare(std::string_view content) {
    if (const int e = FollowLinks(path_, target_)) return SystemReason(e);
    struct stat old;
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return SystemReason(errno);
    if (exists) {
      if (S_ISDIR(old.st_mode)) return SystemReason(EISDIR);
      if (!S_ISREG(old.st_mode)) return kNotRegular;
      // What the player made read-only stays so, though the directory would
      // let a rename replace it.
      if (!Writable(target_)) return SystemReason(errno);
    }
    RemoveLeftStagingFiles(target_);

    // An unnamed file vanishes by itself if the program dies while writing.
    if (const int e = Fault(SaveStep::Create, path_)) return SystemReason(e);
    fd_ = ::open(DirOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd_ < 0) {  // a file system without unnamed files
      for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
        const std::string name = StagingName(target_);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0)
          staging_ = name;
        else if (errno != EEXIST)
          return SystemReason(errno);
      }
      if (fd_ < 0) return SystemReason(EEXIST);
    }

    if (const int e = Fault(SaveStep::Write, path_)) return SystemReason(e);
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = ::write(fd_, content.data() + done, content.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return SystemReason(errno);
      }
      done += static_cast<std::size_t>(n);
    }
    if (exists) {
      // Another owner is kept where this user may give the file away (root).
      if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
          ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        // not this user's to give away: the new file stays this user's
      }
      if (::fchmod(fd_, old.st_mode & 07777) != 0) return SystemReason(errno);
    }
    if (const int e = Fault(SaveStep::Flush, path_)) return SystemReason(e);
    if (::fsync(fd_) != 0) return SystemReason(errno);

    if (const int e = Fault(SaveStep::Name, path_)) return SystemReason(e);
    if (staging_.empty()) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      for (int tries = 0; staging_.empty(); ++tries) {
        const std::string name = StagingName(target_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
          staging_ = name;
        else if (errno != EEXIST || tries == 100)
          return SystemReason(errno);
      }
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return SystemReason(errno);
    return {};
  }

  std::string Replace() {
    if (const int e = Fault(SaveStep::Replace, path_)) return SystemReason(e);
    if (::rename(staging_.c_str(), target_.c_str()) != 0) return SystemReason(errno);
    staging_.clear();
    return {};
  }

  const std::string& target() const { return target_; }

 private:
  std::string path_;
  std::string target_;
  std::string staging_;
  int fd_ = -1;
};

std::string Names(const std::vector<FileToSave>& files, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += (i > from ? "、" : "") + NameOf(files[i].path);
  return out;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  auto fail = [&](const std::string& why) { return DataFileError(path + " を読めません（" + why + "）。"); };
  // Looked at before it is opened, so a device is never opened; O_NONBLOCK
  // keeps a pipe put in its place meanwhile from waiting for a writer.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) throw fail(SystemReason(errno));
  if (std::string why = Unreadable(st); !why.empty()) throw fail(why);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw fail(SystemReason(errno));
  std::string why;
  if (::fstat(fd, &st) != 0)
    why = SystemReason(errno);
  else
    why = Unreadable(st);
  std::string content;
  if (why.empty()) content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (why.empty()) {
    // One byte past the bound tells a file that has grown since.
    const std::size_t room = kMaxDataFileSize + 1 - content.size();
    const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = SystemReason(errno);
    } else if (n == 0) {
      break;
    } else {
      content.append(buffer, static_cast<std::size_t>(n));
      if (content.size() > kMaxDataFileSize) why = TooLarge();
    }
  }
  ::close(fd);
  if (!why.empty()) throw fail(why);
  return content;
}

namespace {

void WriteFilesTogether(const std::vector<FileToSave>& files, std::size_t maxSize) {
  auto fail = [&](std::size_t failed, bool replacing, const std::string& why) {
    std::string report =
        files[failed].path + (replacing ? " を置き換えられません（" : " に書き込めません（") + why + "）。";
    const std::size_t replaced = replacing ? failed : 0;
    if (files.size() == 1)
      report += "ファイルは元のままです。";
    else if (replaced == 0)
      report += "どのファイルも元のままです。";
    else
      report += Names(files, 0, replaced) + " は新しくなりましたが、" + Names(files, replaced, files.size()) +
                " は元のままです。";
    throw DataFileError(report);
  };

  std::vector<std::unique_ptr<StagedFile>> staged;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A file the game could not read back would cost the player the library.
    if (files[i].content.size() > maxSize) fail(i, false, TooLarge());
    staged.push_back(std::make_unique<StagedFile>(files[i].path));
    if (std::string why = staged[i]->Prepare(files[i].content); !why.empty()) fail(i, false, why);
  }
  // Each rename is made durable before the next, so that after a power cut
  // too the files are replaced in the order given.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (std::string why = staged[i]->Replace(); !why.empty()) fail(i, true, why);
    const int dirFd = ::open(DirOf(staged[i]->target()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
}

}  // namespace

void SaveFilesTogether(const std::vector<FileToSave>& files, std::size_t maxSize) {
  if (saveBracket.begin) saveBracket.begin();
  try {
    WriteFilesTogether(files, maxSize);
  } catch (...) {
    if (saveBracket.end) saveBracket.end(false);
    throw;
  }
  if (saveBracket.end) saveBracket.end(true);
}

void SaveFileAtomically(const std::string& path, std::string_view content, std::size_t maxSize) {
  SaveFilesTogether({{path, std::string(content)}}, maxSize);
}

}  // namespace veltrix
