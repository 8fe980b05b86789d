#include "app/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/fileerror.h"

namespace tavix {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

void TextReader::open(const std::string& name) {
  close();
  name_ = name;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwfileerror("open", name);
  fd_ = fd;
  buf_.resize(kBufferSize);
  pos_ = len_ = 0;
  eof_ = false;
}

bool TextReader::fill() {
  if (eof_) return false;
  ssize_t got;
  do {
    got = ::read(fd_, buf_.data(), buf_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) throwfileerror("read", name_);
  pos_ = 0;
  len_ = static_cast<std::size_t>(got);
  if (got == 0) eof_ = true;
  return got > 0;
}

bool TextReader::readline(std::string& line) {
  line.clear();
  if (fd_ < 0) return false;
  // The start of the line: lone CRs are dropped, so a Ctrl-Z behind them
  // still starts the line (and ends the file).
  for (;;) {
    if (pos_ >= len_ && !fill()) return false;
    const char c = buf_[pos_];
    if (c == '\x1a') {
      eof_ = true;
      pos_ = len_ = 0;
      return false;
    }
    if (c != '\r') break;
    if (pos_ + 1 < len_) {
      if (buf_[pos_ + 1] == '\n') break;  // CR LF: an empty line, read below
      ++pos_;                             // a lone CR
      continue;
    }
    ++pos_;  // the CR ends the buffer: look at what follows it
    if (!fill()) return false;
    if (buf_[pos_] == '\n') {
      ++pos_;
      return true;
    }
  }
  for (;;) {
    const char* start = buf_.data() + pos_;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
    const std::size_t take = nl ? static_cast<std::size_t>(nl - start) : len_ - pos_;
    // Copy the piece, leaving out every CR (a CR before LF ends the line with
    // it; a lone CR is dropped).
    const char* p = start;
    const char* const end = start + take;
    while (p < end) {
      const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
      if (!cr) cr = end;
      line.append(p, static_cast<std::size_t>(cr - p));
      p = cr + 1;
    }
    pos_ += take;
    if (nl) {
      ++pos_;
      return true;
    }
    if (!fill()) return true;  // last line without a line end
  }
}

void TextReader::rewind() {
  if (fd_ < 0) return;
  if (::lseek(fd_, 0, SEEK_SET) < 0) throwfileerror("seek", name_);
  pos_ = len_ = 0;
  eof_ = false;
}

void TextReader::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throwfileerror("close", name_);
}

TextWriter::~TextWriter() { abandon(); }

void TextWriter::open(const std::string& name, Mode mode) {
  abandon();
  name_ = name;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::kAppend ? O_APPEND : O_TRUNC);
  const int fd = ::open(name.c_str(), flags, 0666);
  if (fd < 0) throwfileerror(mode == Mode::kAppend ? "open" : "create", name);
  fd_ = fd;
  buf_.clear();
  buf_.reserve(kBufferSize);
}

void TextWriter::write(std::string_view text) {
  if (fd_ < 0) {
    errno = EBADF;
    throwfileerror("write", name_);
  }
  buf_.append(text.data(), text.size());
  if (buf_.size() >= kBufferSize) flush();
}

void TextWriter::flush() {
  std::size_t done = 0;
  while (done < buf_.size()) {
    const ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      buf_.clear();
      throwfileerror("write", name_);
    }
    done += static_cast<std::size_t>(n);
  }
  buf_.clear();
}

void TextWriter::close() {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (...) {
    abandon();
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throwfileerror("close", name_);
}

void TextWriter::abandon() noexcept {
  if (fd_ < 0) return;
  if (!buf_.empty()) {
    // Best effort: keep what was written so far.
    std::size_t done = 0;
    while (done < buf_.size()) {
      const ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    buf_.clear();
  }
  ::close(fd_);
  fd_ = -1;
}

std::vector<std::string> readalllines(const std::string& name) {
  TextReader reader(name);
  std::vector<std::string> lines;
  std::string line;
  while (reader.readline(line)) lines.push_back(line);
  reader.close();
  return lines;
}

}  // namespace tavix
