#include "base/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"

namespace tavix {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

void TextReader::open(const std::string& name) {
  close();
  attach(openfile(name, O_RDONLY, "open"), name);
}

void TextReader::attach(int fd, const std::string& name) {
  if (fd_ >= 0) ::close(fd_);
  name_ = name;
  fd_ = fd;
  buf_.resize(kBufferSize);
  pos_ = len_ = 0;
  eof_ = false;
}

bool TextReader::fill() {
  if (eof_) return false;
  const std::size_t got = readsome(fd_, buf_.data(), buf_.size(), name_);
  pos_ = 0;
  len_ = got;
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
      const char* cr =
          static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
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
  seekstart(fd_, name_);
  pos_ = len_ = 0;
  eof_ = false;
}

void TextReader::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  closefile(fd, name_);
}

TextWriter::~TextWriter() { abandon(); }

void TextWriter::open(const std::string& name, Mode mode) {
  abandon();
  name_ = name;
  switch (mode) {
    case Mode::kCreate:
      attach(openoutput(name), name);
      break;
    case Mode::kCreateNew:
      attach(createnew(name), name);
      break;
    case Mode::kAppend:
      attach(openfile(name, O_WRONLY | O_CREAT | O_APPEND, "open"), name);
      break;
  }
}

void TextWriter::attach(int fd, const std::string& name) {
  abandon();
  name_ = name;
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
  if (buf_.empty()) return;
  try {
    writeall(fd_, buf_.data(), buf_.size(), name_);
  } catch (...) {
    buf_.clear();
    throw;
  }
  buf_.clear();
}

void TextWriter::sync() {
  flush();
  syncfile(fd_, name_);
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
  closefile(fd, name_);
}

void TextWriter::abandon() noexcept {
  if (fd_ < 0) return;
  if (!buf_.empty()) {
    // Best effort: keep what was written so far.
    try {
      writeall(fd_, buf_.data(), buf_.size(), name_);
    } catch (...) {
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

void replacefile(const std::string& name, const std::vector<std::string>& lines,
                 int extraemptylines, std::string_view tempname) {
  const std::string real = realfile(name);
  std::string temp;
  TextWriter out;
  if (tempname.empty()) {
    temp = uniquetemptemplate(real);
    out.attach(createunique(temp), temp);
  } else {
    temp = std::string(folderpart(real)) + std::string(filenamepart(tempname));
    // A file left at temp by an earlier attempt is taken over; a directory
    // (or anything that appears meanwhile) is not ours and makes the open fail.
    removeunlessfolder(temp);
    out.open(temp, TextWriter::Mode::kCreateNew);
  }
  try {
    copypermissions(out.descriptor(), temp, real);
    for (const std::string& line : lines) out.writeline(line);
    for (int i = 0; i < extraemptylines; ++i) out.endline();
    out.sync();
    out.close();
    renamefile(temp, real);
  } catch (...) {
    out.abandon();
    discardfile(temp);
    throw;
  }
  syncfolder(std::string(folderpart(real)));
}

}  // namespace tavix
