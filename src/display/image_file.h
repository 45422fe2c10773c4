// Every picture the game loads by name (the catalogue's images, the strip
// fonts, the menu's buttons, the icon) goes through load_image_file, so a
// pipe, a device or a huge file in a picture's place never blocks the game
// or eats its memory.
#ifndef QUENDRIK_IMAGE_FILE_H
#define QUENDRIK_IMAGE_FILE_H

#include <SDL.h>

#include <string>

// IMG_Load of a regular file no larger than an image may be; null otherwise,
// with the reason in IMG_GetError() ("not a regular file (a pipe)", "too
// large (...)"), as for a picture SDL_image cannot read.
SDL_Surface* load_image_file(const std::string& path);

#endif
