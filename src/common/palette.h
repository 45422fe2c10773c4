// The colours the game writes text in, as raw 16-bit pixel values of the
// window's 5-6-5 layout (red in the top five bits, green in the middle six,
// blue in the low five).
#ifndef QUENDRIK_PALETTE_H
#define QUENDRIK_PALETTE_H

#include <cstdint>

namespace palette {

constexpr std::uint16_t yellow = 0xFF00;  // 65280: messages, the status line, page text
constexpr std::uint16_t green = 0x0F00;   // 3840: "PAUSED"
constexpr std::uint16_t red = 0xF000;     // 61440: the status line when health runs low
constexpr std::uint16_t black = 0x0000;

// The 8-bit red, green and blue a 5-6-5 pixel shows (low bits zero).
constexpr std::uint8_t red_of(std::uint16_t p) { return static_cast<std::uint8_t>((p >> 11) << 3); }
constexpr std::uint8_t green_of(std::uint16_t p) {
    return static_cast<std::uint8_t>(((p >> 5) & 0x3F) << 2);
}
constexpr std::uint8_t blue_of(std::uint16_t p) {
    return static_cast<std::uint8_t>((p & 0x1F) << 3);
}

}  // namespace palette

#endif
