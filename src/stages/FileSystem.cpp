// SPDX-License-Identifier: MIT
#include "stages/FileSystem.h"

#include "shared/Texts.h"
#include "stages/SystemReason.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

// Reading and replacing data files through the operating system.

#ifdef __EMSCRIPTEN__
// A page's files live in memory: no exchanging rename (a save falls back to
// a plain one), no inode flags, no extended attributes.
#define RENAME_EXCHANGE 2
static int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif

namespace veltrix {

int (*saveFault)(SaveStep step, const std::string& path) = nullptr;
int (*flushToDisk)(int fd) = ::fsync;
SaveBracket saveBracket;

namespace {

std::string TooLarge() {
  return Text(Txt::FileTooLarge, {{"size", static_cast<long long>(kMaxDataFileSize)}});
}

// Why a file of this kind and size is no data file; empty when it may be.
std::string Unreadable(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return SystemReason(EISDIR);
  if (!S_ISREG(st.st_mode)) return Text(Txt::FileNotRegular);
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

// The inode flags that stop a rename over a file or inside a directory.
bool RenameRefusedByFlags(const char* path) {
#ifdef __EMSCRIPTEN__
  (void)path;
  return false;
#else
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(fd);
  return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#endif
}

// Copies the extended attributes of the file at from onto the open file to,
// the POSIX ACL (system.posix_acl_access) among them; an ACL the new file
// took from its directory's default goes when the old file had none.
// Returns 0 or an error number. Attributes of other namespaces
// (security.*, trusted.*) are the system's to set and are passed over.
int CopyAttributes(const std::string& from, int to) {
#ifdef __EMSCRIPTEN__
  (void)from;
  (void)to;
  return 0;
#else
  std::string names;
  for (int tries = 0;; ++tries) {
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    names.resize(static_cast<std::size_t>(size));
    const ssize_t n = size == 0 ? 0 : ::listxattr(from.c_str(), names.data(), names.size());
    if (n >= 0) {
      names.resize(static_cast<std::size_t>(n));
      break;
    }
    if (errno != ERANGE || tries == 10) return errno;
  }
  bool hadAcl = false;
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    const bool ours = name.rfind("user.", 0) == 0 || name.rfind("system.", 0) == 0;
    hadAcl = hadAcl || name == "system.posix_acl_access";
    std::string value;
    ssize_t n = 0;
    for (int tries = 0;; ++tries) {
      n = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
      if (n < 0) break;
      value.resize(static_cast<std::size_t>(n));
      n = n == 0 ? 0 : ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
      if (n >= 0 || errno != ERANGE || tries == 10) break;
    }
    if (n < 0) {
      if (errno == ENODATA || !ours) continue;  // gone meanwhile, or not ours to read
      return errno;
    }
    if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(n), 0) != 0 && ours)
      return errno;
  }
  if (!hadAcl && ::fremovexattr(to, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP)
    return errno;
  return 0;
#endif
}

// Without /proc an unnamed file cannot be given a name.
bool CanNameUnnamedFiles() { return ::access("/proc/self/fd", X_OK) == 0; }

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
// put in place is removed when the object goes.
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
    exists_ = ::stat(target_.c_str(), &old_) == 0;
    if (!exists_ && errno != ENOENT) return SystemReason(errno);
    if (exists_) {
      if (S_ISDIR(old_.st_mode)) return SystemReason(EISDIR);
      if (!S_ISREG(old_.st_mode)) return Text(Txt::FileNotRegular);
      // What the player made read-only stays so, though the directory would
      // let a rename replace it.
      if (!Writable(target_)) return SystemReason(errno);
    }
    RemoveLeftStagingFiles(target_);

    // An unnamed file vanishes by itself if the program dies while writing.
    if (const int e = Fault(SaveStep::Create, path_)) return InDirectory(e);
    fd_ = CanNameUnnamedFiles() ? ::open(DirOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644) : -1;
    if (fd_ < 0) {  // a file system without unnamed files, or no /proc
      for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
        const std::string name = StagingName(target_);
        fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0)
          staging_ = name;
        else if (errno != EEXIST)
          return InDirectory(errno);
      }
      if (fd_ < 0) return InDirectory(EEXIST);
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
    if (exists_) {
      // Another owner is kept where this user may give the file away (root).
      if ((old_.st_uid != ::geteuid() || old_.st_gid != ::getegid()) &&
          ::fchown(fd_, old_.st_uid, old_.st_gid) != 0) {
        // not this user's to give away: the new file stays this user's
      }
      if (::fchmod(fd_, old_.st_mode & 07777) != 0) return SystemReason(errno);
      // After the mode, so that an ACL's mask is the old one again.
      if (const int e = CopyAttributes(target_, fd_)) return SystemReason(e);
    }
    if (const int e = Fault(SaveStep::Flush, path_)) return SystemReason(e);
    if (flushToDisk(fd_) != 0) return SystemReason(errno);

    if (const int e = Fault(SaveStep::Name, path_)) return InDirectory(e);
    if (staging_.empty()) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      for (int tries = 0; staging_.empty(); ++tries) {
        const std::string name = StagingName(target_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
          staging_ = name;
        else if (errno != EEXIST || tries == 100)
          return InDirectory(errno);
      }
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0) return SystemReason(errno);
    inode_ = st.st_ino;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return SystemReason(errno);
    return {};
  }

  // What would refuse the rename, looked at before any file is replaced:
  // an append-only or immutable file or directory, and a sticky directory
  // (/tmp) in which the file is another user's.
  std::string CheckReplaceable() const {
    if (!exists_) return {};
    if (RenameRefusedByFlags(target_.c_str())) return SystemReason(EPERM);
    const std::string dir = DirOf(target_);
    if (RenameRefusedByFlags(dir.c_str())) return DirOf(target_) + ": " + SystemReason(EPERM);
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) != 0 && ::geteuid() != 0 &&
        old_.st_uid != ::geteuid() && st.st_uid != ::geteuid())
      return SystemReason(EPERM);
    return {};
  }

  // Puts the new file in place. The old one is exchanged with it, so that it
  // can come back (Undo) until Finish.
  std::string Replace() {
    if (const int e = Fault(SaveStep::Replace, path_)) return InDirectory(e);
    exchanged_ =
        exists_ && ::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0;
    if (!exchanged_) {
      // A file system that cannot exchange: the old file goes at once.
      if (exists_ && errno != EINVAL && errno != ENOSYS && errno != ENOENT) return InDirectory(errno);
      if (::rename(staging_.c_str(), target_.c_str()) != 0) return InDirectory(errno);
      staging_.clear();
    }
    replaced_ = true;
    return {};
  }

  // Makes the rename durable. Returns why not, naming the directory.
  std::string SyncDirectory() const {
    if (const int e = Fault(SaveStep::SyncDirectory, path_)) return InDirectory(e);
    return FlushDirectory();
  }

  std::string FlushDirectory() const {
    const int dirFd = ::open(DirOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return InDirectory(errno);
    const int synced = flushToDisk(dirFd);
    const int e = errno;
    ::close(dirFd);
    return synced == 0 ? std::string() : InDirectory(e);
  }

  // Puts the old file back; false when it cannot (it is gone).
  bool Undo() {
    if (!replaced_) return true;
    if (exchanged_) {
      if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    } else if (!exists_) {
      staging_ = StagingName(target_);
      if (::rename(target_.c_str(), staging_.c_str()) != 0) {
        staging_.clear();
        return false;
      }
    } else {
      return false;
    }
    replaced_ = exchanged_ = false;
    FlushDirectory();
    return true;
  }

  // The old file, kept for Undo, goes.
  void Finish() {
    if (exchanged_) ::unlink(staging_.c_str());
    staging_.clear();
  }

  const std::string& target() const { return target_; }
  const std::string& staging() const { return staging_; }
  ino_t inode() const { return inode_; }

 private:
  // A failure of the directory: named when it is not the data file's own,
  // as for a file behind a symbolic link.
  std::string InDirectory(int error) const {
    if (!target_.empty() && DirOf(target_) != DirOf(path_))
      return std::filesystem::path(DirOf(target_)).lexically_normal().string() + ": " + SystemReason(error);
    return SystemReason(error);
  }

  std::string path_;
  std::string target_;
  std::string staging_;
  struct stat old_ {};
  bool exists_ = false;
  bool replaced_ = false;
  bool exchanged_ = false;
  ino_t inode_ = 0;
  int fd_ = -1;
};

// A save of several files writes, before its first rename, a journal of the
// renames it is about to make: "<inode of the new file> <staging> <target>"
// a line, then "end". It holds a lock on the journal until it has removed
// it, so a journal whose lock is free belongs to a save that died among its
// renames; the next save or start finishes those, so the set ends new,
// never mixed. (A process id would not tell: a killed copy not yet reaped
// still has one, though its locks are gone.)
constexpr const char* kJournalPrefix = ".veltrix-save-";
constexpr const char* kJournalEnd = "end\n";
constexpr std::string_view kDraftSuffix = ".draft";

std::string JournalName(const std::string& dir) { return dir + kJournalPrefix + std::to_string(::getpid()); }

// True when fd, locked, is the file path still names.
bool StillNamed(int fd, const std::string& path) {
  struct stat held, named;
  return ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink > 0 &&
         ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev;
}

// Writes the journal under a name of its own, locked, and gives it its
// name only when whole. Returns its descriptor, which holds the lock, or -1.
int WriteJournal(const std::string& path, const std::string& text) {
  const std::string draft = path + std::string(kDraftSuffix);
  // Until its lock is taken a new draft looks like one whose writer is
  // gone, and a start may remove it: then it is made again.
  int fd = -1;
  for (int tries = 0; fd < 0; ++tries) {
    fd = ::open(draft.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX) == 0 && StillNamed(fd, draft)) break;
    const int e = errno;
    ::close(fd);
    fd = -1;
    if (tries == 100) {
      errno = e ? e : EAGAIN;
      return -1;
    }
  }
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ok && flushToDisk(fd) == 0 && ::rename(draft.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int e = errno;
    ::unlink(draft.c_str());
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

// Finishes the renames of the journal open on fd.
void FinishJournal(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  // A journal cut short was never in force.
  if (text.size() < std::strlen(kJournalEnd) || text.compare(text.size() - 4, 4, kJournalEnd) != 0) return;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) continue;
    const std::string staging = line.substr(first + 1, second - first - 1);
    const std::string target = line.substr(second + 1);
    struct stat st;
    if (::stat(staging.c_str(), &st) != 0) continue;  // renamed already
    if (std::to_string(st.st_ino) == line.substr(0, first)) {
      if (::rename(staging.c_str(), target.c_str()) == 0) {
        const int dirFd = ::open(DirOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
          flushToDisk(dirFd);
          ::close(dirFd);
        }
      }
    } else {
      ::unlink(staging.c_str());  // the old file, exchanged out
    }
  }
}

std::string Names(const std::vector<FileToSave>& files, std::size_t from, std::size_t to) {
  std::vector<std::string> names;
  for (std::size_t i = from; i < to; ++i) names.push_back(NameOf(files[i].path));
  return TextList(names);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  auto fail = [&](const std::string& why) {
    return DataFileError(Text(Txt::FileCannotRead, {{"path", path}, {"why", why}}));
  };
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

void FinishInterruptedSaves(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::pair<std::string, bool>> journals;  // the name, and whether it is a draft
  const std::string prefix = kJournalPrefix;
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string_view digits = std::string_view(name).substr(prefix.size());
    const bool draft = digits.ends_with(kDraftSuffix);
    if (draft) digits.remove_suffix(kDraftSuffix.size());
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos)
      journals.emplace_back(name, draft);
  }
  ::closedir(d);
  for (const auto& [name, draft] : journals) {
    const std::string path = dir + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // A save still running holds its journal's lock; looked at once the
    // lock is ours, a journal its save has just removed is left alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, path)) {
      // A draft is a journal its writer did not finish: never in force.
      if (!draft) FinishJournal(fd);
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
}

namespace {

int bracketDepth = 0;

void WriteFilesTogether(const std::vector<FileToSave>& files, std::size_t maxSize) {
  auto fail = [&](std::size_t failed, bool replacing, const std::string& why, std::size_t replaced,
                  const std::string& subject = {}) {
    const std::string failure =
        Text(replacing ? Txt::SaveCannotReplace : Txt::SaveCannotWrite,
             {{"path", subject.empty() ? files[failed].path : subject}, {"why", why}});
    std::string outcome;
    if (files.size() == 1 && replaced == 0)
      outcome = Text(Txt::SaveFileAsWas);
    else if (replaced == 0)
      outcome = Text(Txt::SaveNoneChanged);
    else if (replaced == files.size())
      outcome = Text(Txt::SaveAllNew);
    else
      outcome = Text(Txt::SaveSomeNew,
                     {{"new", Names(files, 0, replaced)}, {"old", Names(files, replaced, files.size())}});
    throw DataFileError(Text(Txt::TextTwoSentences, {{"first", failure}, {"second", outcome}}));
  };
  if (files.empty()) return;
  const std::string dir = DirOf(files[0].path);
  FinishInterruptedSaves(dir);

  std::vector<std::unique_ptr<StagedFile>> staged;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A file the game could not read back would cost the player the library.
    if (files[i].content.size() > maxSize) fail(i, false, TooLarge(), 0);
    staged.push_back(std::make_unique<StagedFile>(files[i].path));
    if (std::string why = staged[i]->Prepare(files[i].content); !why.empty()) fail(i, false, why, 0);
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    if (std::string why = staged[i]->CheckReplaceable(); !why.empty()) fail(i, true, why, 0);

  const bool journaled = files.size() > 1;
  const std::string journal = JournalName(dir);
  int journalFd = -1;
  if (journaled) {
    std::string text;
    for (const auto& file : staged)
      text += std::to_string(file->inode()) + " " + file->staging() + " " + file->target() + "\n";
    text += kJournalEnd;
    const int e = Fault(SaveStep::Commit, files[0].path);
    if (e == 0) journalFd = WriteJournal(journal, text);
    // The journal is the directory's: a report names the directory.
    if (journalFd < 0) fail(0, false, SystemReason(e ? e : errno), 0, dir);
  }
  auto dropJournal = [&] {
    if (journalFd < 0) return;
    ::unlink(journal.c_str());
    ::close(journalFd);
    journalFd = -1;
  };
  // Each rename is made durable before the next, so that after a power cut
  // too the files are replaced in the order given. A failure puts back what
  // was replaced.
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string why = staged[i]->Replace();
    const bool renamed = why.empty();
    if (renamed) why = staged[i]->SyncDirectory();
    if (why.empty()) continue;
    std::size_t replaced = renamed ? i + 1 : i;
    while (replaced > 0 && staged[replaced - 1]->Undo()) --replaced;
    dropJournal();
    fail(i, true, why, replaced);
  }
  dropJournal();
  for (const auto& file : staged) file->Finish();
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& dir, int waitMs) {
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;  // a directory this user may not list: nothing to lock with
  for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += 10) {
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // a file system without locks
    if (waited >= waitMs) {
      ::close(fd_);
      fd_ = -1;
      throw DataFileError(Text(Txt::SaveInUse, {{"dir", dir}}));
    }
    ::usleep(10000);
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

void WithSaveBracket(const std::function<void()>& save) {
  const bool outer = bracketDepth == 0;
  if (outer && saveBracket.begin) saveBracket.begin();
  ++bracketDepth;
  try {
    save();
  } catch (...) {
    --bracketDepth;
    if (outer && saveBracket.end) saveBracket.end(false);
    throw;
  }
  --bracketDepth;
  if (outer && saveBracket.end) saveBracket.end(true);
}

void SaveFilesTogether(const std::vector<FileToSave>& files, std::size_t maxSize) {
  WithSaveBracket([&] { WriteFilesTogether(files, maxSize); });
}

void SaveFileAtomically(const std::string& path, std::string_view content, std::size_t maxSize) {
  SaveFilesTogether({{path, std::string(content)}}, maxSize);
}

}  // namespace veltrix
