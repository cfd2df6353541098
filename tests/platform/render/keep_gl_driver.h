#pragma once
// Under the address sanitizer, keeps Mesa's software GL driver loaded until the process ends:
// the driver leaks a little by design, and once it is unloaded the leak checker can neither name
// its frames nor match them to the suppressions. Include in one file of a test binary that draws.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace Brannock::Testing {
__attribute__((constructor)) inline void KeepSoftwareGlDriverLoaded() {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr) return;
    }
}
}  // namespace Brannock::Testing
#endif
