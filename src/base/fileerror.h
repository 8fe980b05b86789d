// File errors: every failing open, read, write, seek or close of the program
// throws FileError at once. It rises to the window's error handler or to the
// CLI's main; code in between only cleans up.
#ifndef TAVIX_BASE_FILEERROR_H_
#define TAVIX_BASE_FILEERROR_H_

#include <stdexcept>
#include <string>

namespace tavix {

class FileError final : public std::runtime_error {
 public:
  // op: what was attempted ("open", "read", "write", "seek", "close",
  // "create", "rename", "delete"); name: the file; reason: the system's words.
  FileError(std::string op, std::string name, std::string reason);

  const std::string& op() const { return op_; }
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

 private:
  const std::string op_;
  const std::string name_;
  const std::string reason_;
};

// Throws a FileError for op on name, with the reason taken from errno.
[[noreturn]] void throwfileerror(const std::string& op, const std::string& name);

}  // namespace tavix

#endif  // TAVIX_BASE_FILEERROR_H_
