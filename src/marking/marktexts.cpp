#include "marking/marktexts.h"

#include "base/filenames.h"
#include "base/fileops.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "scan/linewords.h"
#include "store/famtree.h"

namespace tavix {
namespace {

void writeheader(TextWriter& out, int32_t numlists) {
  out.endline();
  out.writeline("Unmarked words are in Basewrd1.txt");
  std::string line;
  for (int32_t n = 2; n <= numlists; ++n) {
    line = "Words marked with <";
    appendint(line, n);
    line += "> are in Basewrd";
    appendint(line, n);
    line += ".txt";
    out.writeline(line);
  }
  out.writeline("Words marked with <!> are not in any of the lists");
  out.endline();
}

// Appends the mark of a word of list code code: none for list 1, {!} for a
// word in no list, the code in braces otherwise ({0} for a word the tree does
// not hold, {65} for a stop-listed one).
void appendmark(std::string& out, int32_t code) {
  if (code == 1) return;
  if (code == kOtherCode) {
    out += "{!}";
    return;
  }
  out.push_back('{');
  appendint(out, code);
  out.push_back('}');
}

// Writes the text between the words as it is, every word behind its mark.
struct Marking {
  static constexpr bool kText = true;
  NodeStore& store;
  TextWriter& out;
  std::string piece;
  void text(std::string_view bytes) { out.write(bytes); }
  void word(std::string_view w) {
    piece.clear();
    appendmark(piece, lookuplist(store, rootfor(store.wordroot, w), w));
    piece += w;
    out.write(piece);
  }
};

// Writes the marked copy of one input text: a line that is empty or begins
// with "#" as it is; any other line without the blanks and control
// characters at its ends, every word upper-cased behind its mark.
void markfile(NodeStore& store, const CharTable& chartable, const RunSettings& settings,
              TextReader& in, TextWriter& out) {
  writeheader(out, settings.numlists);
  Marking marking{store, out, {}};
  LineWords cutter(chartable, settings.Ignore_Angle);
  bool copying = false;  // the line is written as it is
  LinePiece line;
  while (in.readpiece(line)) {
    if (line.starts) {
      copying = line.text.empty() || line.text[0] == '#';
      if (!copying) cutter.startline(false);
    }
    if (copying) {
      out.write(line.text);
    } else {
      cutter.add(line.text, marking);
      if (line.ends) cutter.endline(marking);
    }
    if (line.ends) out.endline();
  }
}

// The marking of a text read as UTF-8: the same words and marks, written in
// UTF-8, and every other character of a line with the bytes it has in the
// file, also one that Windows-1252 lacks (an invalid sequence becomes
// U+FFFD). The words are cut from the line decoded to 1252; the bytes of the
// line wait in raw until the cutter has said what each decoded byte was.
class Utf8Marking {
 public:
  static constexpr bool kText = true;

  Utf8Marking(NodeStore& store, const CharTable& chartable, bool ignoreangle, TextWriter& out)
      : store_(store), cutter_(chartable, ignoreangle), out_(out) {}

  void startline() {
    cutter_.startline(false);
    raw_.clear();
    at_ = decoded_ = 0;
    lead_ = true;
    kept_ = false;
    held_.clear();
  }

  // The next piece of the line, as the file has it.
  void add(std::string_view bytes, bool ends) {
    raw_.append(bytes);
    text_.clear();
    while (decoded_ < raw_.size()) {
      bool valid = false;
      char32_t cp = 0;
      const std::size_t n = nextutf8unit(raw_.data() + decoded_, raw_.size() - decoded_, valid, cp);
      // A sequence cut by the end of the piece waits for the next one.
      const auto lead = static_cast<unsigned char>(raw_[decoded_]);
      if (!valid && !ends && decoded_ + n == raw_.size() && lead >= 0xC2 && lead <= 0xF4) break;
      decoded_ += n;
      const int b = valid ? unicodeto1252(cp) : -1;
      text_.push_back(b < 0 ? kNoCharByte : static_cast<char>(b));
    }
    // The blanks and control characters that start the line, which the
    // cutter passes over: only characters beyond ASCII are kept (with the
    // blanks between them).
    std::size_t i = 0;
    for (; lead_ && i < text_.size(); ++i) {
      if (static_cast<unsigned char>(text_[i]) > 32) {
        lead_ = false;
        writeheld();
        break;
      }
      unit(false);
    }
    cutter_.add(text_, *this);
    if (!ends) {
      raw_.erase(0, at_);
      decoded_ -= at_;
      at_ = 0;
      return;
    }
    cutter_.endline(*this);
    // What is left are the blanks and control characters at the end of the
    // line: dropped, except characters beyond ASCII and the blanks between them.
    while (at_ < raw_.size()) unit(false);
    held_.clear();
  }

  // The cutter's text between words, with the bytes of the file.
  void text(std::string_view bytes) {
    for (std::size_t n = bytes.size(); n > 0; --n) unit(true);
  }

  void word(std::string_view w) {
    for (std::size_t n = w.size(); n > 0; --n) skipunit();
    piece_.clear();
    appendmark(piece_, lookuplist(store_, rootfor(store_.wordroot, w), w));
    piece_ += w;
    writeheld();
    out_.write(piece_);
  }

 private:
  // The length of the next unit of raw_.
  std::size_t unitlength(bool& plain) {
    bool valid = false;
    char32_t cp = 0;
    const std::size_t n = nextutf8unit(raw_.data() + at_, raw_.size() - at_, valid, cp);
    plain = valid && cp < 0x80;
    fffd_ = !valid;
    return n;
  }
  void skipunit() {
    bool plain = false;
    at_ += unitlength(plain);
  }
  // Writes the next unit; at an end of the line (inner false) an ASCII
  // blank or control character waits in held_ for a character beyond ASCII.
  void unit(bool inner) {
    bool plain = false;
    const std::size_t n = unitlength(plain);
    const std::string_view bytes(raw_.data() + at_, n);
    at_ += n;
    if (!inner && plain) {
      if (kept_) held_.append(bytes);
      return;
    }
    writeheld();
    out_.writeraw(fffd_ ? std::string_view("\xEF\xBF\xBD") : bytes);
    kept_ = true;
  }
  void writeheld() {
    if (!held_.empty()) out_.writeraw(held_);
    held_.clear();
    kept_ = true;
  }

  NodeStore& store_;
  LineWords cutter_;
  TextWriter& out_;
  std::string raw_;         // the line's bytes from the first not yet written
  std::size_t at_ = 0;      // the next byte of raw_ to write or pass over
  std::size_t decoded_ = 0; // the bytes of raw_ decoded into text_ so far
  std::string text_;        // the piece decoded
  std::string held_;        // blanks at an end of the line that may yet be inner
  std::string piece_;
  bool lead_ = true;        // no byte above 32 yet in the line
  bool kept_ = false;       // a character of the line was written
  bool fffd_ = false;       // the last unit was invalid
};

// Writes the marked copy of a text read as UTF-8, in UTF-8: as markfile,
// every character kept (see Utf8Marking), the byte-order mark too.
void markutf8file(NodeStore& store, const CharTable& chartable, const RunSettings& settings,
                  TextReader& in, TextWriter& out) {
  out.setutf8(true);
  LinePiece line;
  bool first = true;
  Utf8Marking marking(store, chartable, settings.Ignore_Angle, out);
  bool copying = false;
  while (in.readpiece(line)) {
    std::string_view text = line.text;
    if (first) {
      first = false;
      if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        out.writeraw(kUtf8Bom);
        text.remove_prefix(kUtf8Bom.size());
      }
      writeheader(out, settings.numlists);
    }
    if (line.starts) {
      copying = text.empty() || text[0] == '#';
      if (!copying) marking.startline();
    }
    if (copying) {
      out.writeraw(text);
    } else {
      marking.add(text, line.ends);
    }
    if (line.ends) out.endline();
  }
  if (first) writeheader(out, settings.numlists);
}

}  // namespace

void marktexts(ProgressLog& log, NodeStore& store, const CharTable& chartable,
               const RunSettings& settings, const std::vector<std::string>& files) {
  logline(log, "", "", 0);
  for (const std::string& input : files) {
    TextReader in(input);
    const std::string output = markedname(input);
    if (samefile(input, output)) {
      // An input named *.mrk would be emptied by its own marked copy.
      logline(log, "ERROR", "File " + input + " is a marked text itself, not marked", 0);
      in.close();
      continue;
    }
    if (filekind(output) == FileKind::kOther) {
      // Not written through a link, nor into a FIFO or a device.
      logline(log, "ERROR",
              "File " + output + " is a symbolic link or not a regular file, not marked", 0);
      in.close();
      continue;
    }
    if (fileexists(output) && !settings.Overwrite &&
        !log.screen.confirm("File " + output + " exists. Overwrite?")) {
      in.close();
      continue;
    }
    logline(log, "", "Marking file: " + input, 0);
    logline(log, "", "    as " + output, 0);
    const bool utf8 = settings.textencoding == TextEncoding::kUtf8 ||
                      (settings.textencoding == TextEncoding::kAuto &&
                       checkencoding(in.descriptor(), input).utf8());
    TextWriter out;
    out.open(output);
    if (utf8) {
      markutf8file(store, chartable, settings, in, out);
    } else {
      markfile(store, chartable, settings, in, out);
    }
    out.close();
    in.close();
  }
}

}  // namespace tavix
