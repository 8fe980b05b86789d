/*
 * Records become escaped, tab-separated lines: recordline escapes and joins fields, appendrecord
 * writes and syncs one line, readrecords loads a checked file whole, and parserecords splits it
 * into lines that splitline unescapes.
 */
#include "base/recordfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/fileerror.h"
#include "base/fileops.h"

namespace tavix {
namespace {

// 1 MiB; larger files are refused before any byte is read.
constexpr off_t kMaxRecordFile = 1 << 20;

void escape(std::string& out, std::string_view field) {
  for (const char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out.push_back(c);
    }
  }
}

Record splitline(std::string_view line) {
  // Starts with one empty field, so an empty line is one record of one empty field and n tabs give
  // n + 1 fields.
  Record fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      const char e = line[++i];
      fields.back().push_back(e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e);
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

}  // namespace

std::string recordline(const Record& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.push_back('\t');
    escape(line, fields[i]);
  }
  line.push_back('\n');
  return line;
}

void appendrecord(int fd, const std::string& name, const Record& fields) {
  const std::string line = recordline(fields);
  writeall(fd, line.data(), line.size(), name);
  syncfile(fd, name);
}

bool readrecords(const std::string& name, std::vector<Record>& records) {
  records.clear();
  int fd;
  do {
    // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps a FIFO from blocking the open.
    fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throwfileerror("open", name);
  }
  std::string bytes;
  try {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throwfileerror("read", name);
    if (!S_ISREG(st.st_mode)) throw FileError("open", name, "it is not a regular file");
    if (st.st_uid != ::geteuid()) {
      throw FileError("open", name, "it belongs to another user; remove it");
    }
    if (st.st_size > kMaxRecordFile) throw FileError("read", name, "it is too large");
    bytes.resize(static_cast<std::size_t>(st.st_size));
    bytes.resize(readat(fd, bytes.data(), bytes.size(), 0, name));
  } catch (...) {
    ::close(fd);
    throw;
  }
  closefile(fd, name);
  parserecords(bytes, records);
  return true;
}

void parserecords(std::string_view bytes, std::vector<Record>& records) {
  records.clear();
  std::size_t start = 0;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
       start = end + 1, end = bytes.find('\n', start)) {
    records.push_back(splitline(bytes.substr(start, end - start)));
  }
}

}  // namespace tavix
