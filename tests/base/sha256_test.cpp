/*
 * Checks Sha256 against fixed digests, feeding each input in pieces of 1, 63, 64 and 1000 bytes,
 * so update must carry a partial block across calls.
 */
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

// Writes each of the 32 digest bytes as two lower-case hex digits, high nibble first, giving 64
// characters.
std::string hex(const std::array<uint8_t, 32>& d) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (const uint8_t b : d) {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

// The hash of text given in pieces of step bytes.
std::string hashed(const std::string& text, std::size_t step) {
  Sha256 h;
  for (std::size_t i = 0; i < text.size(); i += step) {
    // min shortens the last piece; for example, a million bytes in steps of 63 ends with a 1-byte
    // piece after 15873 full ones.
    h.update(reinterpret_cast<const uint8_t*>(text.data()) + i, std::min(step, text.size() - i));
  }
  // An empty text never enters the loop, so the digest covers no input.
  return hex(h.digest());
}

TEST(Sha256, GivesTheStandardsHashesInPiecesOfAnySize) {
  const struct {
    std::string text;
    const char* hash;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first padded block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    for (const std::size_t step : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{1000}}) {
      // The million-byte input is not fed one byte at a time; the other three steps still cover
      // it.
      if (step == 1 && c.text.size() > 1000) continue;
      EXPECT_EQ(hashed(c.text, step), c.hash) << c.text.size() << " bytes in pieces of " << step;
    }
  }
}

}  // namespace
}  // namespace tavix
