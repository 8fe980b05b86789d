// Text files as bytes (Windows-1252), read and written line by line.
//
// Reading: a line ends at LF or at CR LF; a CR not followed by LF is dropped;
// a Ctrl-Z (code 26) at the start of a line ends the lines (what follows it
// is the file's tail, which a rewrite copies through unchanged); lines are of
// any length. Writing: every line ends with CR LF.
//
// Only regular files are read (openinput): a FIFO or a device is refused at
// once. A reader given a RunControl looks at its cancel flag before every
// read and throws RunCancelled once it is set.
//
// A file may be UTF-8 (see textcodec.h): a reader opened with an encoding
// decodes it to Windows-1252 as it reads, a writer set to UTF-8 encodes
// what it is given.
//
// Both classes hold one descriptor and their own buffer; every failure throws
// FileError at once.
#ifndef TAVIX_BASE_TEXTFILE_H_
#define TAVIX_BASE_TEXTFILE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/runcontrol.h"
#include "base/textcodec.h"

namespace tavix {

// The most a reader holds of one line: a longer line comes in pieces of at
// most this many bytes (readpiece), or cut to them (readline).
constexpr std::size_t kMaxLineBytes = std::size_t{4} << 20;
// The reader's first buffer, the size of its reads; it grows up to
// kMaxLineBytes while a line does not fit.
constexpr std::size_t kReadBytes = std::size_t{256} << 10;

// A piece of a line: its text without CRs, and whether it begins and whether
// it ends its line. An empty line is one piece that begins and ends it.
struct LinePiece {
  std::string_view text;  // valid until the reader's next call
  bool starts = false;    // the first piece of its line
  bool ends = false;      // the last piece of its line
};

class TextReader final {
 public:
  TextReader() = default;
  // Opens name for reading (throws FileError).
  explicit TextReader(const std::string& name) { open(name); }
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens name as Windows-1252: its bytes as they are.
  void open(const std::string& name);
  // Opens name in encoding; auto reads a file as UTF-8 when it starts with
  // the byte-order mark or is well-formed UTF-8 with a character of more
  // than one byte (a pass over the whole file, in bounded memory, tells),
  // else as Windows-1252.
  void open(const std::string& name, TextEncoding encoding);
  // The same for a file that may hold at most maxbytes: a larger one is
  // refused (see checksize) before anything of it is read.
  void open(const std::string& name, TextEncoding encoding, int64_t maxbytes, const char* what);
  // Takes over fd, a descriptor open for reading on name, at its position.
  void attach(int fd, const std::string& name);
  // From now on looks at control's cancel flag before every read (null:
  // never), throwing RunCancelled once it is set.
  void setcontrol(const RunControl* control) { control_ = control; }
  // The file offset where the line holding the Ctrl-Z that ended the lines
  // begins (the tail: that line's lone CRs, the Ctrl-Z and every byte after
  // it); -1 while no Ctrl-Z has ended them. Known for a file read as bytes
  // (not decoded from UTF-8) that was attached at its start.
  [[nodiscard]] int64_t tailstart() const { return tailstart_; }
  // Throws FileError ("read", name, "it holds more than N MB, more than a
  // what may hold") when the open file is larger than maxbytes.
  void checksize(int64_t maxbytes, const char* what) const;
  // Whether the file is read as UTF-8 (decoded to 1252 as it is read).
  bool utf8() const { return utf8_; }
  // Whether the file read as UTF-8 began with the byte-order mark (known
  // once the reader is past its first bytes).
  bool hadbom() const { return decoder_.hadbom(); }
  // The line of the first invalid UTF-8 sequence read so far; 0 for none.
  int64_t invalidline() const { return decoder_.firstinvalidline(); }
  // The next piece of text. A line of up to kMaxLineBytes comes in one
  // piece; a longer one in pieces of at most that size, so the reader never
  // holds more than kMaxLineBytes of it. Returns false at the end of the file
  // (or at a Ctrl-Z that starts a line).
  bool readpiece(LinePiece& piece);
  // Reads the next line into line (without its end). A line longer than
  // kMaxLineBytes is cut to its first kMaxLineBytes bytes, the rest passed
  // over, and cut() is true until the next call. Returns false at the end of
  // the file (or at a Ctrl-Z that starts a line).
  bool readline(std::string& line);
  bool cut() const { return cut_; }
  // Goes back to the start of the file.
  void rewind();
  // Closes the file; a failing close throws. Closing a closed reader does nothing.
  void close();
  bool isopen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  int descriptor() const { return fd_; }
  // The bytes of the file read so far (ahead of the text handed out by at
  // most one buffer).
  int64_t bytesread() const { return fetched_; }

 private:
  // Reads more text behind the bytes held (making room first); false at the
  // end of the file.
  bool fill();
  // Up to room bytes of text of the file into dest; 0 at its end. The one
  // place where the bytes of the file become the text that lines are cut
  // from.
  std::size_t fetch(char* dest, std::size_t room);

  int fd_ = -1;
  std::string name_;
  bool utf8_ = false;
  const RunControl* control_ = nullptr;
  int64_t fetched_ = 0;     // bytes read from the file
  int64_t tailstart_ = -1;  // see tailstart()
  Utf8Decoder decoder_;
  std::unique_ptr<char[]> raw_;  // bytes of a UTF-8 file not yet decoded
  std::size_t rawpos_ = 0;
  std::size_t rawlen_ = 0;
  std::unique_ptr<char[]> buf_;
  std::size_t size_ = 0;     // bytes of buf_
  std::size_t pos_ = 0;      // the next byte not handed out
  std::size_t len_ = 0;      // the end of the bytes held
  std::size_t scanned_ = 0;  // bytes from pos_ on known to hold no LF
  bool linestart_ = true;    // pos_ is at the start of a line
  bool eof_ = false;
  bool cut_ = false;
};

class TextWriter final {
 public:
  // kCreate: an empty file, made or emptied (see openoutput: a symbolic
  // link or a file that is not regular is refused); kCreateNew: a new file
  // where nothing of that name exists (else the open fails); kAppend: at the
  // end of the file, made when missing.
  enum class Mode { kCreate, kCreateNew, kAppend };
  TextWriter() = default;
  ~TextWriter();  // closes without reporting errors; call close() to check
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates (empty) or opens for appending; throws FileError.
  void open(const std::string& name, Mode mode = Mode::kCreate);
  // Takes over fd, a descriptor open for writing on name.
  void attach(int fd, const std::string& name);
  // From now on writes text as UTF-8 (utf8 true) or as it is.
  void setutf8(bool utf8) { utf8_ = utf8; }
  bool utf8() const { return utf8_; }
  // Writes text without a line end (as UTF-8 when set so).
  void write(std::string_view text);
  // Writes bytes as they are, whatever the encoding.
  void writeraw(std::string_view bytes);
  // Writes text and CR LF.
  void writeline(std::string_view text) {
    write(text);
    endline();
  }
  void endline() { write("\r\n"); }
  void flush();
  // Flushes and pushes the file's bytes to the disk.
  void sync();
  // Flushes and closes; failures throw. Closing a closed writer does nothing.
  void close();
  // Closes without reporting anything (for clean-up after an error).
  void abandon() noexcept;
  bool isopen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  int descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  std::string name_;
  std::string buf_;
  bool utf8_ = false;
};

// Writes every byte of the file name to out as it is (writeraw). Returns the
// last byte written, '\n' when the file is empty. Throws FileError.
char copyfileto(TextWriter& out, const std::string& name);
// The same for the bytes of name from offset from up to offset to (-1: its
// end).
char copyfileto(TextWriter& out, const std::string& name, int64_t from, int64_t to);

// Where the tail of the file name begins (see TextReader::tailstart): the
// start of the line whose Ctrl-Z ends its lines; -1 when it has none.
// Throws FileError.
[[nodiscard]] int64_t findtail(const std::string& name, const RunControl* control = nullptr);

// Reads every line of a file. Throws FileError on a failing read, and on a
// line longer than kMaxLineBytes ("read", name, "line N is longer than ...
// bytes"), which no list can hold and which a rewrite would cut.
std::vector<std::string> readalllines(const std::string& name);

// The lines of a list file read in an encoding, with what a rewrite needs to
// keep that encoding: each line's bytes as they are in the file, so that a
// line the rewrite leaves alone keeps every character, also one that
// Windows-1252 lacks.
struct TextLines {
  std::vector<std::string> lines;  // the lines decoded to Windows-1252
  std::vector<std::string> raw;    // read as UTF-8: the bytes of every line (no mark)
  bool utf8 = false;               // read as UTF-8
  bool bom = false;                // ... and began with the byte-order mark
  int64_t invalidline = 0;         // the line of the first invalid sequence; 0 for none
};

// Reads every line of name as readalllines does, in encoding, looking at the
// cancel flag of control (when given) as it reads.
TextLines readtextlines(const std::string& name, TextEncoding encoding,
                        const RunControl* control = nullptr);

// A list file read line by line for a rewrite, so that the rewrite holds one
// line at a time, however long the list: each line decoded to Windows-1252
// as readtextlines reads it, with its bytes as the file has them (a line
// the rewrite leaves alone keeps every byte), and at the end the file's
// tail after a Ctrl-Z, copied through unchanged.
class ListReader final {
 public:
  // Opens name in encoding (throws FileError); control as for TextReader.
  ListReader(const std::string& name, TextEncoding encoding, const RunControl* control = nullptr);
  // The next line; false at the end of the lines. Throws FileError on a
  // line longer than kMaxLineBytes, as readtextlines does.
  bool next();
  // The line read, decoded to Windows-1252; its bytes in the file (without
  // the byte-order mark); its 1-based number.
  [[nodiscard]] const std::string& line() const { return line_; }
  [[nodiscard]] std::string_view bytes() const { return utf8_ ? std::string_view(raw_) : line_; }
  [[nodiscard]] int64_t number() const { return number_; }
  [[nodiscard]] bool utf8() const { return utf8_; }
  [[nodiscard]] bool bom() const { return bom_; }
  [[nodiscard]] int64_t invalidline() const { return invalidline_; }
  [[nodiscard]] const std::string& name() const { return reader_.name(); }
  // The file read, as device, inode and size at the open: two readers of a
  // file nobody changed in between give the same.
  struct Identity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    bool operator==(const Identity& o) const {
      return device == o.device && inode == o.inode && size == o.size;
    }
    bool operator!=(const Identity& o) const { return !(*this == o); }
  };
  [[nodiscard]] const Identity& identity() const { return identity_; }
  // Sets out to the encoding of this file and writes its byte-order mark
  // when it has one: the start of a new version of it.
  void startversion(TextWriter& out) const;
  // Writes text as the new version of the line read, with CR LF, to out set
  // by startversion: the line's own bytes when text is the line, else text
  // in the file's encoding.
  void writeline(TextWriter& out, std::string_view text) const;
  // Writes the tail of the file (nothing when no Ctrl-Z ended its lines)
  // to out as it is. Call once next() has returned false.
  void copytail(TextWriter& out);
  void close() { reader_.close(); }

 private:
  TextReader reader_;
  const RunControl* control_;
  Identity identity_;
  bool utf8_ = false;
  bool bom_ = false;
  int64_t invalidline_ = 0;
  int64_t number_ = 0;
  std::string line_;
  std::string raw_;
};

// The bytes of lines, a rewrite of the list in: as they are when in was read
// as Windows-1252; else in UTF-8, line i as the file had it where
// lines[origin[i]] is still in.lines[origin[i]] (origin empty: line i came
// from line i; an origin past in's lines: a new line), the byte-order mark
// before the first line when the file had one.
std::vector<std::string> encodelines(const TextLines& in, std::vector<std::string> lines,
                                     const std::vector<std::size_t>& origin = {});

}  // namespace tavix

#endif  // TAVIX_BASE_TEXTFILE_H_
