/*
 * Keeps one shared set of makers, constructed on the first call.
 */
#include "monsters/monster_module_makers.h"

namespace VeldmarkStudio::Brannock {

MonsterModuleMakers& MonsterModuleMakers::Current() {
    static MonsterModuleMakers makers;
    return makers;
}

}  // namespace VeldmarkStudio::Brannock
