// How a modal page (menu, story, help, level start, death, scroll reader)
// ends: the player goes on, or asks to leave the game with Escape or by
// closing the window, or (on the options page) to watch the last game kept. Leaving travels back up
// to main as this value; no page ends the program itself.
#ifndef QUENDRIK_PAGE_END_H
#define QUENDRIK_PAGE_END_H

enum class PageEnd { go_on, leave, watch };

#endif
