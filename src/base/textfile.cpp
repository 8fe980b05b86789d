/*
 * Reads and writes text files through one descriptor each, with a buffer of their own.
 * TextReader::fetch is where file bytes become text: as they are, or decoded by a Utf8Decoder from
 * a raw buffer. fill compacts and grows the line buffer, readpiece cuts lines out of it, dropping
 * CRs and stopping at a Ctrl-Z that starts a line, and readline joins the pieces. TextWriter
 * collects output in a string, encoding it to UTF-8 on write when set, and writes it out once it
 * reaches 64 KiB. ListReader reads a file as bytes and decodes each line itself, keeping both
 * forms so a rewrite can give back untouched lines byte for byte; encodelines does the same for a
 * whole list.
 */
#include "base/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/fileerror.h"
#include "base/fileops.h"

namespace tavix {
namespace {

// The buffer is flushed once it holds this much; a single write may take it past this size first.
constexpr std::size_t kBufferSize = 1 << 16;  // the writer's buffer

}  // namespace

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

// The old file is closed first, so a failing close throws before anything new is opened.
void TextReader::open(const std::string& name) {
  close();
  attach(openinput(name), name);
}

void TextReader::open(const std::string& name, TextEncoding encoding) {
  open(name, encoding, -1, nullptr);
}

// The size check comes before the encoding pass, so an oversized file is never scanned; utf8_ is
// set after open because attach clears it.
void TextReader::open(const std::string& name, TextEncoding encoding, int64_t maxbytes,
                      const char* what) {
  open(name);
  if (maxbytes >= 0) checksize(maxbytes, what);
  if (encoding == TextEncoding::kAuto) {
    utf8_ = checkencoding(fd_, name_).utf8();
  } else {
    utf8_ = encoding == TextEncoding::kUtf8;
  }
}

// maxbytes >> 20 gives whole MB, so 8388608 reports 8.
void TextReader::checksize(int64_t maxbytes, const char* what) const {
  if (filesize(fd_, name_) <= maxbytes) return;
  throw FileError("read", name_,
                  "it holds more than " + std::to_string(maxbytes >> 20) + " MB, more than " +
                      what + " may hold");
}

// The buffer is kept when it is already big enough, so reopening reuses it.
void TextReader::attach(int fd, const std::string& name) {
  if (fd_ >= 0) ::close(fd_);
  name_ = name;
  fd_ = fd;
  utf8_ = false;
  decoder_.reset();
  fetched_ = 0;
  tailstart_ = -1;
  rawpos_ = rawlen_ = 0;
  // A small file (a list, the classes file) takes a buffer of about its
  // size, not the whole read size; the buffer grows as a long line needs.
  struct stat st {};
  std::size_t size = kReadBytes;
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
      static_cast<uint64_t>(st.st_size) < kReadBytes / 2) {
    // Example: a 10000-byte file is under kReadBytes / 2 and gets (10000 / 4096 + 2) * 4096 =
    // 16384 bytes.
    size = (static_cast<std::size_t>(st.st_size) / 4096 + 2) * 4096;
  }
  if (!buf_ || size_ < size) {
    buf_.reset(new char[size]);
    size_ = size;
  }
  pos_ = len_ = scanned_ = 0;
  linestart_ = true;
  eof_ = false;
  cut_ = false;
}

// fetched_ counts bytes taken from the file, never decoded bytes.
std::size_t TextReader::fetch(char* dest, std::size_t room) {
  if (control_ != nullptr) checkcancel(*control_);
  if (!utf8_) {
    const std::size_t got = readsome(fd_, dest, room, name_);
    fetched_ += static_cast<int64_t>(got);
    return got;
  }
  if (!raw_) raw_.reset(new char[kReadBytes]);
  std::size_t written = 0;
  // decode can take bytes without writing any (a mark, CRs inside a sequence), so reading goes on
  // until at least one byte comes out or the file ends.
  while (written == 0 && room > 0) {
    if (rawpos_ == rawlen_) {
      if (control_ != nullptr) checkcancel(*control_);
      rawpos_ = 0;
      rawlen_ = readsome(fd_, raw_.get(), kReadBytes, name_);
      fetched_ += static_cast<int64_t>(rawlen_);
      // At the end of the file, finish gives the byte of a sequence left open, or 0.
      if (rawlen_ == 0) return decoder_.finish(dest);
    }
    rawpos_ += decoder_.decode(raw_.get() + rawpos_, rawlen_ - rawpos_, dest, room, written);
  }
  return written;
}

bool TextReader::fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  // The buffer grows only when it is full of bytes not yet handed out; it doubles up to
  // kMaxLineBytes, so 256 KiB becomes 512 KiB.
  if (len_ == size_ && size_ < kMaxLineBytes) {
    const std::size_t size = size_ * 2 < kMaxLineBytes ? size_ * 2 : kMaxLineBytes;
    std::unique_ptr<char[]> bigger(new char[size]);
    std::memcpy(bigger.get(), buf_.get(), len_);
    buf_ = std::move(bigger);
    size_ = size;
  }
  const std::size_t got = fetch(buf_.get() + len_, size_ - len_);
  if (got == 0) {
    eof_ = true;
    return false;
  }
  len_ += got;
  return true;
}

bool TextReader::readpiece(LinePiece& piece) {
  if (fd_ < 0) return false;
  if (linestart_) {
    // Lone CRs before a line are dropped, so a Ctrl-Z behind them still
    // starts the line (and ends the file).
    const int64_t at = fetched_ - static_cast<int64_t>(len_ - pos_);
    for (;;) {
      if (pos_ >= len_ && !fill()) return false;
      const char c = buf_[pos_];
      if (c == '\r') {
        ++pos_;
        continue;
      }
      if (c == '\x1a') {
        // In UTF-8 mode fetched_ counts raw bytes while the buffer holds decoded ones, so the
        // offset would not match, and only byte reads record it.
        if (!utf8_) tailstart_ = at;
        eof_ = true;
        // Emptying the buffer with eof_ set makes every later call return false.
        pos_ = len_ = 0;
        return false;
      }
      break;
    }
  }
  // The end of the line, reading on while the buffer can take more of it.
  const char* nl = nullptr;
  // scanned_ spares bytes already searched; the pointer is recomputed each round because fill may
  // move the buffer.
  for (;;) {
    const char* from = buf_.get() + pos_ + scanned_;
    nl = static_cast<const char*>(std::memchr(from, '\n', len_ - pos_ - scanned_));
    if (nl) break;
    scanned_ = len_ - pos_;
    // The search gives up at kMaxLineBytes, handing out a piece without an LF, or at the end of
    // the file, where eof_ makes the piece end its line.
    if (scanned_ >= kMaxLineBytes || !fill()) break;
  }
  char* const start = buf_.get() + pos_;
  const std::size_t take = nl ? static_cast<std::size_t>(nl - start) : len_ - pos_;
  // Every CR is left out: one before the LF ends the line with it, a lone
  // one is dropped.
  char* end = start + take;
  // CRs are squeezed out in place from the first one on; the bytes between end and the LF are left
  // behind and skipped with it.
  if (char* cr = static_cast<char*>(std::memchr(start, '\r', take))) {
    char* out = cr;
    for (const char* p = cr + 1; p < end; ++p) {
      if (*p != '\r') *out++ = *p;
    }
    end = out;
  }
  piece.text = std::string_view(start, static_cast<std::size_t>(end - start));
  piece.starts = linestart_;
  piece.ends = nl != nullptr || eof_;
  // take covers the CRs removed and the text; one more byte passes over the LF.
  pos_ += take + (nl ? 1 : 0);
  scanned_ = 0;
  linestart_ = piece.ends;
  return true;
}

bool TextReader::readline(std::string& line) {
  line.clear();
  cut_ = false;
  LinePiece piece;
  if (!readpiece(piece)) return false;
  for (;;) {
    // Once line is full, room is 0 and further pieces are read and dropped: a 5 MiB line keeps its
    // first 4 MiB and sets cut_.
    const std::size_t room = kMaxLineBytes - line.size();
    if (piece.text.size() > room) {
      line.append(piece.text.data(), room);
      cut_ = true;
    } else {
      line.append(piece.text);
    }
    if (piece.ends || !readpiece(piece)) return true;
  }
}

// utf8_ and the buffer are kept; the decoder and every position are cleared, so the file is read
// anew, mark included.
void TextReader::rewind() {
  if (fd_ < 0) return;
  seekstart(fd_, name_);
  decoder_.reset();
  fetched_ = 0;
  tailstart_ = -1;
  rawpos_ = rawlen_ = 0;
  pos_ = len_ = scanned_ = 0;
  linestart_ = true;
  eof_ = false;
  cut_ = false;
}

void TextReader::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // fd_ is cleared before the close, so a throwing close still leaves the reader closed and the
  // destructor does not close it again.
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
  utf8_ = false;
  buf_.clear();
  buf_.reserve(kBufferSize);
}

void TextWriter::write(std::string_view text) {
  if (fd_ < 0) {
    // A closed writer reports EBADF through the same error path as a failing system call.
    errno = EBADF;
    throwfileerror("write", name_);
  }
  if (utf8_) {
    append1252asutf8(buf_, text);
  } else {
    buf_.append(text.data(), text.size());
  }
  if (buf_.size() >= kBufferSize) flush();
}

void TextWriter::writeraw(std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    throwfileerror("write", name_);
  }
  buf_.append(bytes.data(), bytes.size());
  if (buf_.size() >= kBufferSize) flush();
}

void TextWriter::flush() {
  if (buf_.empty()) return;
  try {
    writeall(fd_, buf_.data(), buf_.size(), name_);
  } catch (...) {
    // The buffer is cleared even when the write fails, so a later flush or abandon does not write
    // the same bytes again.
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
    // The buffer is already empty here, so abandon only closes the descriptor.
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
  while (reader.readline(line)) {
    if (reader.cut()) {
      // The line number counts from 1, as lines holds every earlier line.
      throw FileError("read", name,
                      "line " + std::to_string(lines.size() + 1) + " is longer than " +
                          std::to_string(kMaxLineBytes) + " bytes");
    }
    lines.push_back(line);
  }
  reader.close();
  return lines;
}

char copyfileto(TextWriter& out, const std::string& name) { return copyfileto(out, name, 0, -1); }

char copyfileto(TextWriter& out, const std::string& name, int64_t from, int64_t to) {
  const int fd = openinput(name);
  // An empty file, or an empty range, returns this '\n'.
  char last = '\n';
  try {
    char buf[1 << 16];
    auto at = static_cast<off_t>(from);
    for (;;) {
      std::size_t want = sizeof buf;
      if (to >= 0) {
        if (at >= static_cast<off_t>(to)) break;
        want = std::min<std::size_t>(want, static_cast<std::size_t>(to - at));
      }
      const std::size_t got = readat(fd, buf, want, at, name);
      if (got == 0) break;
      out.writeraw(std::string_view(buf, got));
      last = buf[got - 1];
      at += static_cast<off_t>(got);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  closefile(fd, name);
  return last;
}

int64_t findtail(const std::string& name, const RunControl* control) {
  // Opened without an encoding, so the file is read as bytes and tailstart is known once every
  // piece is read.
  TextReader reader(name);
  reader.setcontrol(control);
  LinePiece piece;
  while (reader.readpiece(piece)) {
  }
  const int64_t tail = reader.tailstart();
  reader.close();
  return tail;
}

TextLines readtextlines(const std::string& name, TextEncoding encoding, const RunControl* control) {
  TextLines text;
  ListReader reader(name, encoding, control);
  text.utf8 = reader.utf8();
  while (reader.next()) {
    text.lines.push_back(reader.line());
    if (text.utf8) text.raw.emplace_back(reader.bytes());
  }
  // bom and invalidline are final only after the last line.
  text.bom = reader.bom();
  text.invalidline = reader.invalidline();
  reader.close();
  return text;
}

ListReader::ListReader(const std::string& name, TextEncoding encoding, const RunControl* control)
    : reader_(name), control_(control) {
  reader_.setcontrol(control);
  struct stat st {};
  // The identity is taken from the descriptor just opened, not from the name, so it describes the
  // file actually read.
  if (::fstat(reader_.descriptor(), &st) != 0) throwfileerror("read", name);
  identity_.device = static_cast<uint64_t>(st.st_dev);
  identity_.inode = static_cast<uint64_t>(st.st_ino);
  identity_.size = static_cast<int64_t>(st.st_size);
  utf8_ = encoding == TextEncoding::kUtf8 ||
          (encoding == TextEncoding::kAuto && checkencoding(reader_.descriptor(), name).utf8());
  if (utf8_) {
    char head[3] = {};
    const std::size_t got = readat(reader_.descriptor(), head, sizeof head, 0, name);
    // The mark is looked for only when the file is read as UTF-8.
    bom_ = std::string_view(head, got) == kUtf8Bom;
  }
}

bool ListReader::next() {
  // reader_ reads bytes as they are; in UTF-8 mode each line's bytes go to raw_ and are decoded
  // below, so the tail offset stays known.
  std::string& into = utf8_ ? raw_ : line_;
  if (!reader_.readline(into)) return false;
  if (reader_.cut()) {
    throw FileError("read", reader_.name(),
                    "line " + std::to_string(number_ + 1) + " is longer than " +
                        std::to_string(kMaxLineBytes) + " bytes");
  }
  ++number_;
  if (utf8_) {
    // The mark is removed before decoding because utf8to1252 with filestart false would make it a
    // character.
    if (number_ == 1 && bom_) raw_.erase(0, kUtf8Bom.size());
    bool invalid = false;
    line_ = utf8to1252(raw_, &invalid, false);
    // Decoding line by line makes invalidline a number from the line count, not from the decoder's
    // LFs.
    if (invalid && invalidline_ == 0) invalidline_ = number_;
  }
  return true;
}

void ListReader::startversion(TextWriter& out) const {
  out.setutf8(utf8_);
  if (bom_) out.writeraw(kUtf8Bom);
}

void ListReader::writeline(TextWriter& out, std::string_view text) const {
  // An unchanged line goes out as its own bytes, keeping characters that 1252 lacks; other text is
  // encoded by write when startversion set UTF-8.
  if (text == line_) {
    out.writeraw(bytes());
  } else {
    out.write(text);
  }
  out.endline();
}

void ListReader::copytail(TextWriter& out) {
  const int64_t tail = reader_.tailstart();
  if (tail < 0) return;
  char buf[1 << 16];
  // The tail is read by offset from where the line with the Ctrl-Z began, to the end of the file.
  auto at = static_cast<off_t>(tail);
  for (;;) {
    if (control_ != nullptr) checkcancel(*control_);
    const std::size_t got = readat(reader_.descriptor(), buf, sizeof buf, at, reader_.name());
    if (got == 0) break;
    out.writeraw(std::string_view(buf, got));
    at += static_cast<off_t>(got);
  }
}

std::vector<std::string> encodelines(const TextLines& in, std::vector<std::string> lines,
                                     const std::vector<std::size_t>& origin) {
  if (!in.utf8) return lines;
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t from = origin.empty() ? i : origin[i];
    bytes.clear();
    // A line is kept as the file had it only when it still equals the decoded line it came from;
    // an origin past in.lines, or a changed line, is encoded anew.
    if (from < in.lines.size() && in.lines[from] == lines[i]) {
      bytes = in.raw[from];
    } else {
      append1252asutf8(bytes, lines[i]);
    }
    lines[i].swap(bytes);
  }
  if (in.bom) {
    // An empty list still gets one line, holding just the mark.
    if (lines.empty()) lines.emplace_back();
    lines[0].insert(0, kUtf8Bom);
  }
  return lines;
}

}  // namespace tavix
