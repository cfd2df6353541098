#include <iostream>

#include "game_app.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only. The leak check runs at exit, after SDL has unloaded the GL driver, so
// whatever the driver still held shows up as allocated from an unknown module: no suppression can
// name that, and it could as well be memory of ours. Keeping every loaded module until exit lets
// the check see which module allocated what, so scripts/lsan.supp names the driver and nothing else.
extern "C" int dlclose(void*) noexcept { return 0; }
#endif

int main(int argc, char** argv) { return Brannock::App::Main(argc, argv, std::cout, std::cerr); }
