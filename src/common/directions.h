// Direction codes: 0 north (up), then clockwise to 7 north-west; -1 for none.
// Image block d of a monster or of the hero shows direction d.
#ifndef QUENDRIK_DIRECTIONS_H
#define QUENDRIK_DIRECTIONS_H

enum Direction {
    DIR_NONE = -1,
    DIR_N = 0,
    DIR_NE = 1,
    DIR_E = 2,
    DIR_SE = 3,
    DIR_S = 4,
    DIR_SW = 5,
    DIR_W = 6,
    DIR_NW = 7,
};

constexpr int direction_count = 8;

// The sign of the step a direction makes on each axis (map x grows east, y
// grows south); 0 and 0 for DIR_NONE or any other value.
struct DirectionStep {
    int dx;
    int dy;
};
constexpr DirectionStep direction_step(int d) {
    switch (d) {
        case DIR_N:
            return {0, -1};
        case DIR_NE:
            return {1, -1};
        case DIR_E:
            return {1, 0};
        case DIR_SE:
            return {1, 1};
        case DIR_S:
            return {0, 1};
        case DIR_SW:
            return {-1, 1};
        case DIR_W:
            return {-1, 0};
        case DIR_NW:
            return {-1, -1};
        default:
            return {0, 0};
    }
}
// North-east, south-east, south-west and north-west.
constexpr bool is_diagonal(int d) { return d >= 0 && d < direction_count && d % 2 == 1; }
constexpr bool goes_north(int d) { return direction_step(d).dy < 0; }
constexpr bool goes_south(int d) { return direction_step(d).dy > 0; }
constexpr bool goes_east(int d) { return direction_step(d).dx > 0; }
constexpr bool goes_west(int d) { return direction_step(d).dx < 0; }

#endif
