/*
 * Builds FileError's message from op, name and reason, and throws one whose reason comes from
 * errno.
 */
#include "base/fileerror.h"

#include <cerrno>
#include <cstring>

namespace tavix {

FileError::FileError(std::string op, std::string name, std::string reason)
    : std::runtime_error("Cannot " + op + " file " + name + ": " + reason),
      op_(std::move(op)),
      name_(std::move(name)),
      reason_(std::move(reason)) {}

void throwfileerror(const std::string& op, const std::string& name) {
  // errno is saved before string building can change it.
  const int err = errno;
  throw FileError(op, name, err != 0 ? std::strerror(err) : "unknown error");
}

}  // namespace tavix
