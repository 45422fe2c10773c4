// Text scores for four-channel modules.
//
//   title   Crypt of Quendrik
//   speed 6          ticks per row
//   tempo 100        beats per minute in the tracker's sense (rows = speed ticks)
//   pan 96 144 112 160   where channels 1..4 sit, 0 (left) .. 255 (right)
//   use lead         an instrument from the instrument file takes the next sample slot
//   hit k = kick c4 !48   a named drum hit: instrument, note, optional volume
//   phrase walk = d3 f3 a3 f3     a named run of tokens, played with $walk or $walk+5
//   step 2           rows a token lasts unless it says /N
//   pattern A        then channel lines "1: tokens" .. "4: tokens", 64 rows each
//   order A A B      the song
//
// Tokens: a note (c4, f#3, eb5: middle C is c4) or a hit name, "." (hold / rest),
// "^" (cut), "@name" (switch the channel's instrument), "$phrase[+-N]",
// "[ ... ]xN" (repeat), "|" (bar line, ignored). A note, hit, rest or cut may
// carry "/N" (rows), "!V" (volume 0..64 on its first row) and "~EXY" (effect,
// hex, on each of its rows, from the second row when it also has a volume).
#ifndef QAUDIO_SCORE_H
#define QAUDIO_SCORE_H

#include <string>
#include <vector>

#include "modfile.h"
#include "synth.h"

namespace qaudio {

// Builds a module from a score; instruments are looked up by name among
// defs and rendered. Throws SourceError ("file:line: message").
Module build_score(const std::string& text, const std::string& path,
                   const std::vector<SynthDef>& defs);

}  // namespace qaudio

#endif
