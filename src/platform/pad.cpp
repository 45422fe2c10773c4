/*
 * Turns pad samples and events into the directions, frame keys and page keys that the keyboard
 * rules already work with. In play, a PadState gives one direction, and add_pad merges it and the
 * bound buttons into a keyboard sample, while pad_tap_keys names the keys for presses that fall
 * between samples. On pages, PageKeys keeps the last stick position and lean, so a stream of
 * motion events gives one move per push. It must be built from the state at the page's opening and
 * then be given the releases too, or keys held at the opening stay ignored.
 */
#include "pad.h"

#include "pointer.h"

static_assert(PAD_A == padbutton::a && PAD_B == padbutton::b && PAD_Y == padbutton::y &&
                  PAD_BACK == padbutton::back && PAD_START == padbutton::start,
              "the pad's buttons are numbered in the standard order");
#include "directions.h"

namespace {

// tan(22.5 degrees) in hundred-thousandths: the edge between a straight and
// a diagonal sector.
constexpr long long edge_num = 41421;
// The ratio keeps the sector test in whole numbers; 32768 * 100000 does not fit in 32 bits, hence
// long long.
constexpr long long edge_den = 100000;

// -1 when a direction leans up, 1 when it leans down, 0 for east, west and none.
int vertical_of(int direction) { return direction_step(direction).dy; }

}  // namespace

// Comparing squared lengths makes the dead zone a circle: (7000, 7000) gives 98000000 against
// 96628900 and steers. Beyond it, (20000, -8000) compares 800000000 with 828420000 and is DIR_E,
// while (20000, -8300) gives 830000000, fails both axis tests and is DIR_NE.
int stick_direction(int x, int y) {
    const long long lx = x, ly = y;
    if (lx * lx + ly * ly < static_cast<long long>(pad_dead_zone) * pad_dead_zone) return DIR_NONE;
    const long long ax = lx < 0 ? -lx : lx;
    const long long ay = ly < 0 ? -ly : ly;
    // Within 22.5 degrees of an axis the stick points straight along it, else
    // diagonally. No whole-number position lies exactly on an edge.
    if (ay * edge_den < ax * edge_num) return x > 0 ? DIR_E : DIR_W;
    if (ax * edge_den < ay * edge_num) return y < 0 ? DIR_N : DIR_S;
    if (y < 0) return x > 0 ? DIR_NE : DIR_NW;
    return x > 0 ? DIR_SE : DIR_SW;
}

int hat_direction(Uint8 hat) {
    FrameKeys k;
    k.up = (hat & SDL_HAT_UP) != 0;
    k.right = (hat & SDL_HAT_RIGHT) != 0;
    k.down = (hat & SDL_HAT_DOWN) != 0;
    k.left = (hat & SDL_HAT_LEFT) != 0;
    return arrow_direction(k);
}

int pad_direction(const PadState& pad) {
    if (!pad.present) return DIR_NONE;
    int d = hat_direction(pad.hat);
    // A D-pad that gives no direction leaves the choice to the stick.
    return d != DIR_NONE ? d : stick_direction(pad.x, pad.y);
}

bool pad_button_held(const PadState& pad, int button) {
    // The range check must stand before the shift, since shifting a 32-bit value by a negative
    // count or by 32 or more is undefined.
    return pad.present && button >= 0 && button < 32 && (pad.buttons >> button & 1u) != 0;
}

FrameKeys add_pad(FrameKeys keys, const PadState& pad, const Bindings& bindings) {
    const int d = pad_direction(pad);
    keys.up = keys.up || goes_north(d);
    keys.right = keys.right || goes_east(d);
    keys.down = keys.down || goes_south(d);
    keys.left = keys.left || goes_west(d);
    for (int i = 0; i < action_count; ++i) {
        bool* field = action_frame_key(keys, static_cast<Action>(i));
        // The field is null for fullscreen, so it is tested before it is written. A button that is
        // not held leaves the field alone, which keeps a key held on the keyboard.
        if (field && pad_button_held(pad, bindings.buttons[static_cast<std::size_t>(i)]))
            *field = true;
    }
    return keys;
}

std::vector<int> pad_tap_keys(const SDL_Event& event, const Bindings& bindings) {
    std::vector<int> keys;
    auto first_key = [&](Action a) { return bindings.keys[static_cast<std::size_t>(a)][0]; };
    if (event.type == SDL_JOYBUTTONDOWN) {
        Action a;
        // The lookup must come first: a has no value until it succeeds.
        if (bindings.action_of_button(event.jbutton.button, &a) && a != Action::fullscreen)
            keys.push_back(first_key(a));
    } else if (event.type == SDL_JOYHATMOTION && event.jhat.hat == 0) {
        // The event carries the whole hat state, so a diagonal gives two keys, and going from up
        // to up-right names north again; KeyTaps ignores that press if north was held at the last
        // sample.
        if (event.jhat.value & SDL_HAT_UP) keys.push_back(first_key(Action::north));
        if (event.jhat.value & SDL_HAT_RIGHT) keys.push_back(first_key(Action::east));
        if (event.jhat.value & SDL_HAT_DOWN) keys.push_back(first_key(Action::south));
        if (event.jhat.value & SDL_HAT_LEFT) keys.push_back(first_key(Action::west));
    }
    return keys;
}

const PadControl pad_controls[] = {
    {"D-pad or left stick", "move, as the arrows; up and down on menus and scrolls"},
    {"A", "strike, as Space; confirm on every page"},
    {"Start", "the menu during play, as Escape; confirm on every page"},
    {"Back", "pause and resume, as P"},
    {"Y", "help, as F1"},
    {"B", "back, on the options page"},
};
const int pad_control_count = static_cast<int>(sizeof pad_controls / sizeof pad_controls[0]);

std::string pad_controls_text() {
    std::string text;
    for (const PadControl& c : pad_controls) {
        text += c.control;
        text += ": ";
        text += c.action;
        text += '\n';
    }
    return text;
}

PageKeys::PageKeys(const PadState& now, const HeldKeys& keyboard) : held_at_open(keyboard) {
    if (!now.present) return;
    // An axis event brings only one coordinate, so both are stored here; otherwise the first event
    // would be paired with a 0 for the other axis.
    stick_x = now.x;
    stick_y = now.y;
    stick_vertical = vertical_of(stick_direction(now.x, now.y));
    hat_vertical = vertical_of(hat_direction(now.hat));
}

PageKey PageKeys::read(const SDL_Event& event) {
    if (pointer_click(event, &clicked_x, &clicked_y)) return PAGE_CLICK;
    int vertical = 0;
    int* last = nullptr;
    switch (event.type) {
        case SDL_JOYAXISMOTION:
            if (event.jaxis.axis == 0)
                stick_x = event.jaxis.value;
            else if (event.jaxis.axis == 1)
                stick_y = event.jaxis.value;
            else
                return PAGE_OTHER;
            // Only the lean counts: sliding from DIR_N to DIR_NE stays at -1 and moves nothing,
            // while a return to the middle stores 0 and allows the next push.
            vertical = vertical_of(stick_direction(stick_x, stick_y));
            last = &stick_vertical;
            break;
        case SDL_JOYHATMOTION:
            if (event.jhat.hat != 0) return PAGE_OTHER;
            vertical = vertical_of(hat_direction(event.jhat.value));
            last = &hat_vertical;
            break;
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.button == PAD_A || event.jbutton.button == PAD_START)
                return PAGE_CONFIRM;
            if (event.jbutton.button == PAD_B) return PAGE_BACK;
            return page_key(event);  // the fullscreen button, when one is bound
        case SDL_KEYUP:
            held_at_open.take(event);
            return PAGE_OTHER;
        case SDL_KEYDOWN:
            // Key repeat arrives as further key-downs, so a key held at the opening is dropped
            // here until its SDL_KEYUP above clears it.
            if (held_at_open.held(event.key.keysym.sym)) return PAGE_OTHER;
            return page_key(event);
        default:
            return page_key(event);
    }
    // A push counts once, when the stick or the D-pad comes to lean up or down.
    if (vertical == *last) return PAGE_OTHER;
    *last = vertical;
    if (vertical < 0) return PAGE_UP;
    if (vertical > 0) return PAGE_DOWN;
    return PAGE_OTHER;
}
