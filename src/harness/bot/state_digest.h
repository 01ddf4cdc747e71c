#pragma once
// A fingerprint of where a match has got to: the fighter and every enemy on the field with all
// their parts (bones, weapons), each with its name, whether it is active, its local position,
// rotation and scale and, for bodies, their velocity, bit for bit, and where the game's random
// generator stands. Two runs of one recording agree
// on it only when they played the same fight; a replay checked elsewhere (another build, a server)
// compares it besides the outcome. The menus and effects around the fight are left out, so a match
// played after the menus and one replayed straight into the arena can agree.

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace content::bot {

std::uint64_t StateDigest(engine::Engine& engine);
// The digest as 16 lowercase hexadecimal digits.
std::string DigestText(std::uint64_t digest);

}  // namespace content::bot
