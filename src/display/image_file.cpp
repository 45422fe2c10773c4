/*
 * Vets the path before SDL_image opens it, so both kinds of failure report through IMG_GetError.
 */
#include "image_file.h"

#include <SDL_image.h>

#include "file_read.h"

SDL_Surface* load_image_file(const std::string& path) {
    std::string why;
    if (check_regular_file(path, FileKind::image, &why) != FileRead::ok) {
        IMG_SetError("%s", why.c_str());
        return nullptr;
    }
    return IMG_Load(path.c_str());
}
