// Text files as bytes (Windows-1252), read and written line by line.
//
// Reading: a line ends at LF or at CR LF; a CR not followed by LF is dropped;
// a Ctrl-Z (code 26) at the start of a line ends the file; lines are of any
// length. Writing: every line ends with CR LF.
//
// Both classes hold one descriptor and their own buffer; every failure throws
// FileError at once.
#ifndef TAVIX_BASE_TEXTFILE_H_
#define TAVIX_BASE_TEXTFILE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TextReader final {
 public:
  TextReader() = default;
  // Opens name for reading (throws FileError).
  explicit TextReader(const std::string& name) { open(name); }
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  void open(const std::string& name);
  // Takes over fd, a descriptor open for reading on name, at its position.
  void attach(int fd, const std::string& name);
  // Reads the next line into line (without its end). Returns false at the
  // end of the file (or at a Ctrl-Z that starts a line).
  bool readline(std::string& line);
  // Goes back to the start of the file.
  void rewind();
  // Closes the file; a failing close throws. Closing a closed reader does nothing.
  void close();
  bool isopen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }

 private:
  bool fill();

  int fd_ = -1;
  std::string name_;
  std::vector<char> buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;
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
  // Writes text without a line end.
  void write(std::string_view text);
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
};

// Reads every line of a file (throws FileError).
std::vector<std::string> readalllines(const std::string& name);

// Replaces the file name by lines, each followed by CR LF, then
// extraemptylines empty lines, in one step: name is the old or the new
// file, never a partial one. Through a symbolic link the file it names is
// replaced (the link stays), keeping its permissions. The text goes to a
// temporary file beside that file, which is synced to the disk and renamed
// over it; then the folder is synced. The temporary is tempname (its
// file-name part; a file of that name left by an earlier attempt is taken
// over, a directory is not) or, with tempname empty, a fresh name
// (uniquetemptemplate). On failure the temporary is removed, the file stays
// as it was, and FileError is thrown.
void replacefile(const std::string& name, const std::vector<std::string>& lines,
                 int extraemptylines = 0, std::string_view tempname = {});

}  // namespace tavix

#endif  // TAVIX_BASE_TEXTFILE_H_
