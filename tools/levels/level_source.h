// Reading a level source (content/levels/levelN.lvl): a header, a legend, an
// ASCII map and an optional list of placed entities. See content/levels/README.md.
#ifndef QUENDRIK_LEVEL_SOURCE_H
#define QUENDRIK_LEVEL_SOURCE_H

#include <string>

#include "level_model.h"

namespace levelc {

// Parses one source into a level (walls autotiled, entities resolved).
// Throws Error("file:line: message") at the first fault.
Level parse_level_source(const std::string& path, int number);
Level parse_level_text(const std::string& text, const std::string& path, int number);

// The level number in a file name "levelN.lvl" (any directory), or 0.
int level_number_of(const std::string& path);

}  // namespace levelc

#endif
