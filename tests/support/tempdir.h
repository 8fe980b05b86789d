// A fresh temporary directory that is also the current directory for the
// life of the object (the program directory and the scratch files live there),
// with a fresh state folder of its own beside it as XDG_STATE_HOME, so that
// the backups of the lists a test rewrites stay out of the user's own.
#ifndef TAVIX_TESTS_SUPPORT_TEMPDIR_H_
#define TAVIX_TESTS_SUPPORT_TEMPDIR_H_

#include <string>
#include <string_view>

namespace tavix {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, ending with "/".
  const std::string& path() const { return path_; }
  // Writes bytes to path() + name.
  void write(const std::string& name, std::string_view bytes) const;
  // The bytes of path() + name ("" when missing).
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The XDG_STATE_HOME of the test, ending with "/".
  const std::string& statehome() const { return state_; }

 private:
  std::string path_;
  std::string oldcwd_;
  std::string state_;
  std::string oldstate_;
  bool hadstate_ = false;
};

// Joins lines, each followed by CR LF.
std::string crlf(std::initializer_list<std::string_view> lines);

}  // namespace tavix

#endif  // TAVIX_TESTS_SUPPORT_TEMPDIR_H_
