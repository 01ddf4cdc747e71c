#pragma once
// The server's few cryptographic needs, on OpenSSL's libcrypto: random bytes from the kernel's
// generator, SHA-256, base64url without padding, hex, and a comparison that takes the same time
// whatever the bytes hold (so a secret's hash cannot be guessed byte by byte from timings).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// `count` bytes from getrandom(2); throws std::runtime_error when the kernel cannot give them.
std::string RandomBytes(std::size_t count);

// The 32-byte SHA-256 digest of the bytes.
std::string Sha256(std::string_view bytes);

std::string Base64Url(std::string_view bytes);
std::string Hex(std::string_view bytes);

// Equal length and equal bytes, in time that depends only on the length.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace server
