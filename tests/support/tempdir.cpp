/*
 * Makes two fresh temporary folders. The first becomes the current directory and the second
 * becomes XDG_STATE_HOME. The destructor goes back to the old directory, removes both folders, and
 * then restores or unsets the variable as it was found. write, read and exists work on names
 * relative to the first folder.
 */
#include "support/tempdir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavix {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavix-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl + "/";
  oldcwd_ = std::filesystem::current_path().string();
  std::filesystem::current_path(tmpl);
  std::string statetmpl = (std::filesystem::temp_directory_path() / "tavix-state-XXXXXX").string();
  if (!::mkdtemp(statetmpl.data())) throw std::runtime_error("mkdtemp failed");
  state_ = statetmpl + "/";
  // Whether the variable was set is remembered, so that the destructor can tell restoring it from
  // unsetting it.
  if (const char* old = std::getenv("XDG_STATE_HOME")) {
    hadstate_ = true;
    oldstate_ = old;
  }
  ::setenv("XDG_STATE_HOME", state_.c_str(), 1);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Returning to the old directory comes first, so that the folder being removed is no longer
  // current. The error_code overloads keep the destructor from throwing.
  std::filesystem::current_path(oldcwd_, ec);
  std::filesystem::remove_all(path_, ec);
  std::filesystem::remove_all(state_, ec);
  if (hadstate_) {
    ::setenv("XDG_STATE_HOME", oldstate_.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

void TempDir::write(const std::string& name, std::string_view bytes) const {
  // Opening without append replaces any earlier content of the file.
  std::ofstream f(path_ + name, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream f(path_ + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& name) const {
  return std::filesystem::exists(path_ + name);
}

// Every line gets CR LF, the last one included, so an empty list gives "".
std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    out.append(l);
    out.append("\r\n");
  }
  return out;
}

}  // namespace tavix
