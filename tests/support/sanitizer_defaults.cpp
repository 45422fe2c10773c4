// Linked into the test programs of the sanitizer build (build-asan/).
//
// Leak reports need whole call stacks: SDL is built without frame pointers,
// so the fast unwinder stops inside it and a leak could not be told apart
// from SDL's own. The one leak that is SDL's and not ours: the window surface
// that SDL_SetVideoMode makes, which SDL 1.2 owns and never hands back.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" const char* __lsan_default_suppressions() { return "leak:SDL_SetVideoMode\n"; }
