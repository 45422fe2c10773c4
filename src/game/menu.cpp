#include "menu.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame.h"
#include "image_file.h"
#include "keys.h"
#include "misc.h"
#include "page_loop.h"
#include "palette.h"
#include "pointer.h"
#include "screen.h"
#include "sound.h"

const char* const Menu::credit_line =
    "Project Quendrik  --  an engineer's dungeon, built from his own life";

namespace {

const char* const picture_files[4][2] = {
    {"data/menu/menu_new_1.gif", "data/menu/menu_new_2.gif"},
    {"data/menu/menu_options_1.gif", "data/menu/menu_options_2.gif"},
    {"data/menu/menu_quit_1.gif", "data/menu/menu_quit_2.gif"},
    {"data/menu/menu_resume_1.gif", "data/menu/menu_resume_2.gif"},
};

SDL_Surface* load_picture(const char* name) {
    SDL_Surface* s = load_image_file(name);
    if (!s) std::fprintf(stderr, "Couldn't load tile %s: %s\n", name, IMG_GetError());
    return s;
}

}  // namespace

Menu::Menu(Screen& scr, Sound* snd, HeldKeys* kb) : screen(&scr), sound(snd), keyboard(kb) {
    // Until the pictures are loaded the buttons have their places but no size.
    for (int i = 0; i < 4; ++i) choice_rects[i] = makerect(300, 50 + 100 * i, 0, 0);
}

void Menu::load_menu_data() {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            menu_choices[i][j].reset(load_picture(picture_files[i][j]));
            if (!menu_choices[i][j]) return;
        }
    }
    // Our continue button is a frame with its text written on it.
    blank[0].reset(load_picture("data/menu/menu_blank_1.gif"));
    blank[1].reset(load_picture("data/menu/menu_blank_2.gif"));
    title.reset(load_picture("data/menu/title.gif"));
    if (!title) return;
    char_image.reset(load_picture("data/menu/drux.gif"));
    if (!char_image) return;

    // The hero picture is keyed on the colour of its top-left pixel (for the
    // 8-bit picture, the first byte of its pixel data: a palette index).
    SDL_Surface* c = char_image.get();
    if (c->w > 0 && c->h > 0 && SDL_LockSurface(c) == 0) {
        Uint32 key = 0;
        const Uint8* p = static_cast<const Uint8*>(c->pixels);
        switch (c->format->BytesPerPixel) {
            case 2:
                key = *reinterpret_cast<const Uint16*>(p);
                break;
            case 4:
                key = *reinterpret_cast<const Uint32*>(p);
                break;
            default:
                key = p[0];
                break;
        }
        SDL_UnlockSurface(c);
        SDL_SetColorKey(c, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    }

    for (int i = 0; i < 4; ++i) {
        SDL_Surface* h = menu_choices[i][1].get();
        choice_rects[i] = makerect(300, 50 + 100 * i, h->w, h->h);
    }
    if (sound) sound->load_bgm(bgm);
    menu_loaded = 1;
}

void Menu::next_alpha(int* alpha, int* rising) {
    if (*rising == 1) {
        *alpha += 10;
        if (*alpha > 245) {
            *alpha -= 10;
            *rising = 0;
        }
    } else {
        *alpha -= 10;
        if (*alpha < 150) {
            *alpha += 10;
            *rising = 1;
        }
    }
}

void Menu::draw_picture(SDL_Surface* s, int x, int y) {
    // A picture that did not load leaves its place black.
    if (s) screen->blankblit(s, makerect(x, y, s->w, s->h));
}

std::string Menu::continue_label(int level) { return "Continue at level " + std::to_string(level); }

void Menu::draw_continue(bool lit) {
    const SDL_Rect r = choice_rects[RESUME];
    SDL_Surface* s = blank[lit ? 1 : 0].get();
    if (s)
        screen->blankblit(s, r);
    else
        screen->blank(makerect(r.x, r.y, 260, 64));
    const std::string label = continue_label(continue_level);
    const int w = screen->textwidthsy(label.c_str());
    screen->writesy(label.c_str(), r.x + 130 - w / 2, r.y + 20);
}

int Menu::button_at(int x, int y, int count) const {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = choice_rects[i];
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return i;
    }
    return -1;
}

void Menu::draw_buttons(int count) {
    for (int i = 0; i < count; ++i) {
        if (i == RESUME && continue_level > 0) {
            draw_continue(false);
            continue;
        }
        SDL_Surface* s = menu_choices[i][0].get();
        if (s) screen->blankblit(s, choice_rects[i]);
    }
}

int Menu::run(int start_selection, int continue_at) {
    continue_level = start_selection == RESUME ? 0 : continue_at;
    const int count = start_selection == RESUME || continue_level > 0 ? 4 : 3;
    if (!menu_loaded) load_menu_data();

    screen->blank(makerect(0, 0, screen->get_width(), screen->get_height()));
    draw_buttons(count);
    draw_picture(title.get(), 25, 50);
    draw_picture(char_image.get(), 25, 175);
    screen->write(credit_line, 40, 20, palette::yellow, 1);
    screen->update_screen();

    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    // The pointer shows and the buttons take clicks.
    show_pointer(true);
    SDL_EnableKeyRepeat(0, 30);

    if (sound) {
        if (start_selection != RESUME)
            sound->play_bgm();
        else
            sound->pause_all();
    }

    // The selection indexes the button pictures: keep it on a button.
    current_selection = start_selection;
    if (current_selection < 0) current_selection = 0;
    if (current_selection > count - 1) current_selection = count - 1;

    auto on_key = [&](PageKey k, const SDL_Event& event) {
        if (k == PAGE_CLICK) {
            // A click on a button chooses it.
            const int hit = button_at(event.button.x, event.button.y, count);
            if (hit < 0) return PageStep::stay;
            current_selection = hit;
            return PageStep::close;
        }
        if (k == PAGE_DOWN || k == PAGE_UP) {
            if (k == PAGE_DOWN && current_selection < count - 1) ++current_selection;
            if (k == PAGE_UP && current_selection > 0) --current_selection;
            draw_buttons(count);
            screen->update_screen();
            if (sound) sound->play_sample_name(sfx);
        } else if (k == PAGE_RETURN || k == PAGE_CONFIRM) {
            return PageStep::close;
        }
        return PageStep::stay;
    };
    // The highlighted button pulses, one step a pass.
    auto pulse = [&] {
        SDL_Surface* lit = menu_choices[current_selection][1].get();
        if (current_selection == RESUME && continue_level > 0) {
            // The lit frame and its text, drawn whole: no pulse.
            draw_continue(true);
            lit = nullptr;
        }
        if (lit) {
            // Full alpha is a plain opaque blit (SDL's compatibility layer
            // would draw nothing for an opaque per-surface alpha).
            if (current_alpha >= 255)
                SDL_SetAlpha(lit, 0, SDL_ALPHA_OPAQUE);
            else
                SDL_SetAlpha(lit, SDL_SRCALPHA, static_cast<Uint8>(current_alpha));
            screen->blankblit(lit, choice_rects[current_selection]);
        }
        next_alpha(&current_alpha, &alpha_direction);
        screen->update_rect(choice_rects[current_selection]);
    };
    if (PageLoop(*screen, keyboard).run(on_key, PageLoop::Escape::leaves, pulse) == PageEnd::leave)
        return LEAVE;

    if (sound) {
        // The menu's tune plays on behind the options page (our addition:
        // the classic menu stopped it there too).
        if (current_selection == QUIT)
            sound->stop_all();
        else if (current_selection == RESUME && continue_level == 0)
            sound->resume_all();
    }
    if (current_selection == RESUME && continue_level > 0) return CONTINUE;
    return current_selection;
}
