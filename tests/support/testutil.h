// Small helpers shared by the unit tests.
#ifndef QUENDRIK_TESTUTIL_H
#define QUENDRIK_TESTUTIL_H

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// A fresh scratch directory that the test process works in while the object
// lives; the previous working directory comes back afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        char tmpl[] = "/tmp/quendrik-test-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
        char* old = getcwd(nullptr, 0);
        old_ = old ? old : "/";
        free(old);
        if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
    }
    ~ScratchDir() {
        if (chdir(old_.c_str()) != 0) return;
        std::string cmd = "rm -rf '" + path_ + "'";
        if (system(cmd.c_str()) != 0) return;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string old_;
};

// Writes text to a file below the working directory, making its folders.
// The whole of a file, or "" when it cannot be read.
inline std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string& name, const std::string& text) {
    std::string::size_type slash = name.rfind('/');
    if (slash != std::string::npos) {
        std::string cmd = "mkdir -p '" + name.substr(0, slash) + "'";
        if (system(cmd.c_str()) != 0) throw std::runtime_error("mkdir failed");
    }
    std::ofstream out(name, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + name);
}

#endif
