// The light copy of an image: the same picture lifted towards white, for the
// flash of a monster or generator just struck. Made once, when the painter
// is made, for every image of the kinds a strike can hit.
#ifndef QUENDRIK_LIGHT_COPY_H
#define QUENDRIK_LIGHT_COPY_H

#include <SDL.h>

#include <map>
#include <memory>
#include <utility>

class Tiles;

// A copy of image with every colour moved three fifths of the way to white;
// its transparent pixels (the colour key) stay transparent. nullptr for no
// image, or when SDL cannot make the copy. The caller frees it.
SDL_Surface* make_light_copy(SDL_Surface* image);

class LightCopies {
  public:
    // Light copies of every image of the monster kinds and the generator.
    void build(Tiles& tiles);
    // The light copy of image `slot` of `kind`; nullptr when there is none.
    SDL_Surface* get(int kind, int slot) const;

  private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::map<std::pair<int, int>, std::unique_ptr<SDL_Surface, Free>> copies;
};

#endif
