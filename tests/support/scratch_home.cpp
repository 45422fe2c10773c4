// Every unit test program runs with a home and XDG folders of its own, so
// that nothing the game keeps (settings, scores, sessions, screenshots)
// reaches the home of whoever runs the tests; a test that sets one of these
// itself puts it back afterwards.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

struct ScratchHome {
    std::string path;
    ScratchHome() {
        char tmpl[] = "/tmp/quendrik-home-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path = tmpl;
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (path + "/state").c_str(), 1);
    }
    ~ScratchHome() {
        if (path.empty()) return;
        const std::string cmd = "rm -rf '" + path + "'";
        if (std::system(cmd.c_str()) != 0) return;
    }
};

const ScratchHome scratch_home;

}  // namespace
