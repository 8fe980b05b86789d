// Cutting the words of a line that comes in pieces.
#ifndef TAVIX_SCAN_LINEWORDS_H_
#define TAVIX_SCAN_LINEWORDS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/limits.h"
#include "base/textutil.h"
#include "scan/chartable.h"

namespace tavix {

// The words of one line, cut as getword cuts them from the whole line with
// the codes of 32 and below taken off both ends and every byte upper-cased,
// from the line's raw bytes as they come, piece by piece, however long the
// line is. Nothing of the line is held but the word being cut and, while it
// cannot yet be told whether they end the line, the blanks and control
// characters behind the last other byte.
//
// The words go to a sink: sink.word(word) with the upper-case word (1 to 30
// characters), in line order. A sink whose kText is true also gets
// sink.text(bytes) with the raw bytes between the words, in order, so that
// the trimmed line is exactly the texts and the words' own bytes; it gets
// no text when the line is a comment.
class LineWords final {
 public:
  // table: the character classes; ignoreangle: the Ignore '<>' rule, a "<"
  // met between words passes over the text up to the next ">" of the line.
  LineWords(const CharTable& table, bool ignoreangle) {
    for (int b = 0; b < 256; ++b) {
      const unsigned char u = kUpperTable[static_cast<std::size_t>(b)];
      const unsigned char cls = table[u];
      upper_[static_cast<std::size_t>(b)] = u;
      starts_[static_cast<std::size_t>(b)] = cls == 2                     ? kWordStart
                                             : ignoreangle && u == '<' ? kAngleStart
                                                                       : kNothing;
      continues_[static_cast<std::size_t>(b)] = cls != 0;
      inword_[static_cast<std::size_t>(b)] = cls == 0 ? kEnds : b <= 32 ? kContinuesUnlessLast
                                                                       : kContinues;
    }
  }

  // Starts a line. With comments, a line whose first byte above 32 is "#"
  // is a comment and gives no words.
  void startline(bool comments) {
    state_ = kLead;
    comments_ = comments;
    pending_.clear();
    wordlen_ = 0;
  }

  // Cuts the words of the next piece of the line.
  template <typename Sink>
  void add(std::string_view piece, Sink& sink) {
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const unsigned char* const end = p + piece.size();
    while (p < end) {
      if (!pending_.empty()) {
        // Held bytes are inner bytes once a byte above 32 follows them.
        while (p < end && *p <= 32) hold(*p++, sink);
        if (p == end) return;
        release(sink);
      }
      switch (state_) {
        case kLead:
          while (p < end && *p <= 32) ++p;
          if (p == end) return;
          if (comments_ && *p == '#') {
            state_ = kComment;
            return;
          }
          state_ = kBetween;
          break;
        case kComment:
          return;
        case kBetween: {
          const unsigned char* const from = p;
          while (p < end && starts_[*p] == kNothing) ++p;
          if (p == end) {
            textholdingblanks(from, end, sink);
            return;
          }
          if (starts_[*p] == kAngleStart) {
            ++p;
            text(from, p, sink);
            state_ = kAngle;
          } else {
            text(from, p, sink);
            state_ = kWord;
            wordlen_ = 0;
          }
          break;
        }
        case kAngle: {
          const unsigned char* const from = p;
          const void* close = std::memchr(p, '>', static_cast<std::size_t>(end - p));
          if (close == nullptr) {
            textholdingblanks(from, end, sink);
            return;
          }
          p = static_cast<const unsigned char*>(close) + 1;
          text(from, p, sink);
          state_ = kBetween;
          break;
        }
        case kWord: {
          std::size_t len = wordlen_;
          while (p < end && len < kMaxWordLength && inword_[*p] == kContinues) {
            word_[len++] = static_cast<char>(upper_[*p++]);
          }
          wordlen_ = len;
          if (p == end) break;
          if (len == kMaxWordLength || inword_[*p] == kEnds) {
            endword(sink);
          } else {
            // A blank or control character that continues words: part of the
            // word unless the line ends before a byte above 32.
            while (p < end && *p <= 32) hold(*p++, sink);
          }
          break;
        }
      }
    }
  }

  // Ends the line: held bytes were its end and are dropped; a word being
  // cut is complete.
  template <typename Sink>
  void endline(Sink& sink) {
    pending_.clear();
    if (state_ == kWord) endword(sink);
    state_ = kLead;
  }

 private:
  enum State : uint8_t { kLead, kComment, kBetween, kAngle, kWord };
  enum Start : uint8_t { kNothing, kWordStart, kAngleStart };
  enum InWord : uint8_t { kEnds, kContinues, kContinuesUnlessLast };
  // The most blanks held for a text sink; a longer run is taken as inner
  // text (the trimming of a line whose end is more blanks than this differs).
  static constexpr std::size_t kMaxHeld = std::size_t{1} << 16;

  template <typename Sink>
  void text(const unsigned char* from, const unsigned char* to, Sink& sink) {
    if constexpr (Sink::kText) {
      if (to > from) {
        sink.text(std::string_view(reinterpret_cast<const char*>(from),
                                   static_cast<std::size_t>(to - from)));
      }
    }
  }

  // Text up to the end of a piece: its blanks at the end are held.
  template <typename Sink>
  void textholdingblanks(const unsigned char* from, const unsigned char* to, Sink& sink) {
    if constexpr (Sink::kText) {
      const unsigned char* keep = to;
      while (keep > from && keep[-1] <= 32) --keep;
      text(from, keep, sink);
      while (keep < to) hold(*keep++, sink);
    }
  }

  // Holds a byte of 32 or below. Without text only the bytes that a word
  // can still take matter; the rest change nothing when they are released.
  template <typename Sink>
  void hold(unsigned char b, Sink& sink) {
    if constexpr (Sink::kText) {
      if (pending_.size() >= kMaxHeld) release(sink);
      pending_.push_back(static_cast<char>(b));
    } else {
      if (pending_.size() <= kMaxWordLength) pending_.push_back(static_cast<char>(b));
    }
  }

  // The held bytes, as bytes inside the line.
  template <typename Sink>
  void release(Sink& sink) {
    std::size_t i = 0;
    if (state_ == kWord) {
      for (; i < pending_.size(); ++i) {
        const auto b = static_cast<unsigned char>(pending_[i]);
        if (!continues_[b] || wordlen_ == kMaxWordLength) {
          endword(sink);
          break;
        }
        word_[wordlen_++] = static_cast<char>(upper_[b]);
      }
    }
    // Between words and within an angle skip a byte of 32 or below is text
    // (it can neither start a word nor be the ">").
    if constexpr (Sink::kText) {
      if (i < pending_.size()) sink.text(std::string_view(pending_).substr(i));
    }
    pending_.clear();
  }

  template <typename Sink>
  void endword(Sink& sink) {
    sink.word(std::string_view(word_, wordlen_));
    state_ = kBetween;
  }

  std::array<unsigned char, 256> upper_{};
  std::array<uint8_t, 256> starts_{};     // between words: what the byte starts
  std::array<bool, 256> continues_{};     // within a word: the byte continues it
  std::array<uint8_t, 256> inword_{};     // within a word: what the byte does
  State state_ = kLead;
  bool comments_ = true;
  std::size_t wordlen_ = 0;
  char word_[kMaxWordLength];
  std::string pending_;  // held bytes of 32 or below
};

}  // namespace tavix

#endif  // TAVIX_SCAN_LINEWORDS_H_
