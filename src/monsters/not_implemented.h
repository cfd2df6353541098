#pragma once
// Interface members a module does not support fail loudly; no caller of the game uses them.
#include <stdexcept>
#include <string>

namespace VeldmarkStudio::Brannock {

class NotImplementedException : public std::logic_error {
public:
    explicit NotImplementedException(const std::string& member) : std::logic_error(member + " is not implemented") {}
};

}  // namespace VeldmarkStudio::Brannock
