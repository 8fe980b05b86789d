/*
 * Helpers for the fuzz targets: a private working folder, raw bytes written to a file, and input
 * split into lines.
 */
#include "fuzzsupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tavix {

std::string fuzzfolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavix-fuzz-XXXXXX";
  // mkdtemp fills in the X's in place, so templ ends up holding the real folder name.
  if (!::mkdtemp(templ.data()) || ::chdir(templ.c_str()) != 0) {
    throw std::runtime_error("cannot make the fuzz folder");
  }
  return templ + "/";
}

void writebytes(const std::string& name, const uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

std::vector<std::string> splitlines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool started = false;
  for (const char c : bytes) {
    // A Ctrl-Z ends the input only as the first byte of a line; a CR before it already starts the
    // line.
    if (!started && line.empty() && c == '\x1a') return lines;
    started = true;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      started = false;
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  // Text after the last LF becomes a line; input ending in LF adds no empty line.
  if (started) lines.push_back(line);
  return lines;
}

}  // namespace tavix
