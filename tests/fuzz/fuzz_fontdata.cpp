// The fixed-cell font file "font/fontdata": arbitrary bytes read by the font
// loader; a font that loads is then measured and written with every code at
// the scales the game uses, onto a small surface.
#include <SDL.h>

#include <cstdio>

#include "coolfont.h"
#include "fuzz_common.h"
#include "palette.h"

namespace fuzz {

namespace {
SDL_Surface* target = nullptr;
}

void fontdata_setup() {
    make_dirs("font");
    target = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!target) std::abort();
}

Outcome fontdata_one(const uint8_t* data, size_t size) {
    Outcome out;
    put_bytes("font/fontdata", data, size);
    Coolfont writer;  // reads font/fontdata
    if (!writer.fontdata) return out;
    char text[256];
    for (int i = 1; i < 256; ++i) text[i - 1] = static_cast<char>(i);
    text[255] = '\0';
    (void)writer.get_text_width(text, 1);
    (void)writer.get_text_width(text, 2);
    for (Uint8 scale : {1, 2, 3}) {
        writer.put_string2(target, text, 0, 0, 0xFFFF, scale, scale > 1);
        writer.put_string2(target, "A!x", 60, 40, palette::red, scale, 1);
    }
    return out;
}

}  // namespace fuzz

QUENDRIK_FUZZ_TARGET(fontdata)
