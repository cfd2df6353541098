// The game library's anchor: every subsystem folder adds its sources to brannock_game.
namespace VeldmarkStudio::Brannock {
extern const char* const kGameName;
const char* const kGameName = "Brannock";
}  // namespace VeldmarkStudio::Brannock
