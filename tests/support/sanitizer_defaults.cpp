// Linked into the test programs of the sanitizer build (build-asan/).
//
// The leaks that are SDL's and not ours: the window surface that
// SDL_SetVideoMode makes, which SDL 1.2 owns and never hands back, and what
// SDL2 (below the 1.2 layer) keeps for the run. SDL is built without frame
// pointers, so the fast unwinder stops inside it and a leak allocated in SDL
// cannot be traced further back; such leaks are left to the valgrind session
// (scripts/valgrind_session.sh), which unwinds through SDL. Leaks of our own
// allocations are reported here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:SDL_SetVideoMode\n"
           "leak:libSDL2-2.0.so\n";
}
