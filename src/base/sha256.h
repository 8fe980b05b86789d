// SHA-256 (FIPS 180-4) of a stream of bytes, for the builds without nettle
// (the browser's). Feed the bytes with update, in as many pieces as suits;
// digest gives the 32 bytes of the hash and ends the use of the object.
//
//   Sha256 h;
//   h.update(reinterpret_cast<const uint8_t*>("abc"), 3);
//   h.digest();  // ba7816bf 8f01cfea ... f20015ad
#ifndef TAVIX_BASE_SHA256_H_
#define TAVIX_BASE_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavix {

class Sha256 final {
 public:
  Sha256() = default;
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // Adds n bytes at data to the message. Requires: digest not called yet.
  void update(const uint8_t* data, std::size_t n);
  // The hash of every byte given to update. Requires: called once.
  [[nodiscard]] std::array<uint8_t, 32> digest();

 private:
  void block(const uint8_t* p);

  std::array<uint32_t, 8> h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<uint8_t, 64> pending_{};  // bytes not yet hashed, a block's worth at most
  std::size_t npending_ = 0;           // how many of pending_ are in use
  uint64_t length_ = 0;                // bytes given to update so far
};

}  // namespace tavix

#endif  // TAVIX_BASE_SHA256_H_
