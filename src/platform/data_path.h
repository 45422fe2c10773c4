// Where the game's data is. The game reads every file by the names it has
// always used ("tilefile", "maps/level1.ppm", ...), relative to its working
// directory; at start-up it looks for the folder that holds them and changes
// into it, so it can be started from anywhere.
#ifndef QUENDRIK_DATA_PATH_H
#define QUENDRIK_DATA_PATH_H

#include <string>
#include <vector>

// The file whose presence marks a folder as the game's data.
constexpr const char* data_marker = "tilefile";

// One folder that may hold the data, and how it came to be asked ("--data",
// "$QUENDRIK_DATA", "beside the binary", "installed", "working directory").
struct DataPlace {
    std::string what;
    std::string dir;
};

// What the places are made from; an empty field is not a place.
struct DataSources {
    std::string option;                  // --data DIR
    std::string env;                     // $QUENDRIK_DATA
    std::string exe_dir;                 // the folder of the running binary
    std::vector<std::string> installed;  // the installed data folders, in order
    std::string cwd;                     // the working directory
};

// The places in the order they are searched: --data, $QUENDRIK_DATA, beside
// the binary, the installed folders, the working directory. A folder already
// in the list is not repeated.
std::vector<DataPlace> data_places(const DataSources& sources);

// The index of the first place whose folder holds `marker` as a regular
// file, or -1 when none does.
int find_data(const std::vector<DataPlace>& places, const std::string& marker = data_marker);

// "--data /a, $QUENDRIK_DATA /b, ..." for the message that none holds the data.
std::string describe_places(const std::vector<DataPlace>& places);

// The sources of this process: `option` from the command line, the
// environment, /proc/self/exe, the installed folders compiled into the game
// (relative to the binary, then the absolute one it was configured with),
// and the working directory.
DataSources process_data_sources(const std::string& option);

// `path` as seen from `base` when it is relative; unchanged when absolute or
// empty. Lexical only: nothing is looked up.
std::string resolve_from(const std::string& base, const std::string& path);

#endif
