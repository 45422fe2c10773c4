// Digests of the presented pictures, one line each, for the golden sessions:
// a replay that shows any other picture at any frame differs from the
// digests kept beside the session, even when the hero ends where he did.
#ifndef QUENDRIK_FRAME_DIGEST_H
#define QUENDRIK_FRAME_DIGEST_H

#include <SDL.h>

#include <cstdint>
#include <string>

// A 64-bit digest of the picture's pixels, row by row (the padding at the end
// of a row is left out, so two surfaces with the same pixels agree).
std::uint64_t picture_digest(const SDL_Surface* picture);

// From now on each presented picture adds a line "N DIGEST" (N counting from
// 0, the digest in 16 hex digits) to the file at path, after a first line
// that names the format. False, with a one-line reason in *error, when the
// file cannot be made. An empty path stops the digests.
bool record_frame_digests(const std::string& path, std::string* error);

// Called with the picture at every present; nothing happens unless digests
// are being recorded.
void note_presented_picture(const SDL_Surface* picture);

#endif
