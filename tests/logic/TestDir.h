// SPDX-License-Identifier: MIT
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace veltrix::testing {

// A scratch program directory that is removed with the object.
class TestDir {
 public:
  TestDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    path_ += '/';
  }
  ~TestDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& path() const { return path_; }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ + name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ + name); }
  int FileCount() const {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  std::string path_;
};

// Runs body in a child process; returns the child's wait status and what
// body returned. body may end the child itself with a status of its own.
struct ChildResult {
  int status = -1;
  std::string text;
};
inline ChildResult RunInChild(const std::function<std::string()>& body) {
  ChildResult result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) return result;
  if (child == 0) {
    ::close(pipeFds[0]);
    const std::string text = body();
    const bool sent = ::write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : 4);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(child, &result.status, 0);
  return result;
}

// Runs body as a user who is not root, for a check that root would pass
// anyway: as root, in a child process that has become user and group 65534.
// Returns what body returned, or nothing when root here cannot give up root;
// a child that fails otherwise returns a text saying so.
inline std::optional<std::string> AsUnprivileged(const std::function<std::string()>& body) {
  if (::geteuid() != 0) return body();
  const ChildResult child = RunInChild([&] {
    const gid_t nogroup = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(65534) != 0) ::_exit(3);
    return body();
  });
  if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 3) return std::nullopt;
  if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)
    return "<the unprivileged child ended with status " + std::to_string(child.status) + ">";
  return child.text;
}

}  // namespace veltrix::testing
