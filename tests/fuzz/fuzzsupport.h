// What the fuzz targets share: a screen that forgets everything, and a
// private folder (the current directory from the first input on) for the
// files a loader reads.
#ifndef TAVIX_TESTS_FUZZ_FUZZSUPPORT_H_
#define TAVIX_TESTS_FUZZ_FUZZSUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"

namespace tavix {

class NullScreen final : public Screen {
 public:
  int filelinecount() const override { return 0; }
  std::string fileline(int) const override { return {}; }
  void deletefileline(int) override {}
  bool checked(Box) const override { return false; }
  void setresultslabel(const std::string&) override {}
  int progresslinecount() const override { return 1; }
  std::string progressline(int) const override { return {}; }
  void replaceprogressline(int, const std::string&) override {}
  int appendprogressline(const std::string&) override { return 0; }
  bool message(const std::string&) override { return true; }
  bool confirm(const std::string&) override { return false; }
};

// Makes a fresh folder under TMPDIR (else /tmp), makes it the current
// directory and returns it, ending with "/". Call once.
std::string fuzzfolder();

// Writes the bytes to name, replacing it.
void writebytes(const std::string& name, const uint8_t* data, std::size_t size);

// The lines of bytes as a TextReader would give them: split at LF, CRs
// dropped, a Ctrl-Z at a line's start ending them.
std::vector<std::string> splitlines(std::string_view bytes);

}  // namespace tavix

#endif  // TAVIX_TESTS_FUZZ_FUZZSUPPORT_H_
