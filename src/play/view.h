// The view: which part of the map the window shows. The hero stays in the
// middle of the window while the map reaches past its edges; near an edge
// the view stops and he walks towards it. The view also says who plays:
// only a monster inside it moves and strikes.
#ifndef QUENDRIK_VIEW_H
#define QUENDRIK_VIEW_H

struct drux_info;

// One axis of the view: the span [start, stop) of the map that the window
// shows, the hero's window position along the axis, the cells the span
// touches and the window position of the first cell's edge (0 or less).
struct ViewSpan {
    int start, stop, hero_in_win, tile_start, tile_stop, offset;
};

ViewSpan view_axis(int hero_a, int center, int win_size, int map_size, int tilesize);

// A level's play area in the hero record: the window (wwidth by wheight
// pixels), the map (mwidth by mheight cells of tsize pixels) and the hero at
// cell (charx, chary).
void set_play_area(drux_info* p, int wwidth, int wheight, int mwidth, int mheight, int tsize,
                   int charx, int chary);

// The hero at cell (x, y).
void place_hero(drux_info* p, int x, int y);

// The view for the hero's map position: his window position, the map
// position of the window's top-left corner (win_ax, win_ay) and the cells in
// view, written to the record. Nothing when the tile size is not positive.
void update_view(drux_info* p);

#endif
