#include "coolfont.h"

Coolfont::Coolfont() { init_font(); }
Coolfont::Coolfont(const Coolfont&) { init_font(); }
Coolfont& Coolfont::operator=(const Coolfont&) { return *this; }
Coolfont::~Coolfont() = default;

int Coolfont::init_font() { return 0; }

std::unique_ptr<Font_Set> Coolfont::load_font(FILE* fontfile, const char*) {
    if (fontfile) fclose(fontfile);
    return nullptr;
}

void Coolfont::put_string2(SDL_Surface*, const char*, Uint16, Uint16, Uint16, Uint8, Uint8) {}

void Coolfont::put_string(SDL_Surface*, const char*, Uint16, Uint16, Uint16) {}

Uint32 Coolfont::get_text_width(const char*, Uint8) { return 0; }
