#pragma once
// Keys of the current store whose text could not be read and could not be copied to a backup key
// either: that text is the only copy of the player's record, so nothing may be saved over it
// until a backup of it exists.
#include <string_view>

namespace Engine::HeldRecords {

// Marks the key as holding the only copy of an unreadable text.
void Hold(std::string_view key);
// True while the key is marked.
[[nodiscard]] bool IsHeld(std::string_view key);
// Clears the mark (a backup was written, or the text became readable).
void Release(std::string_view key);
// True once per mark: whether a refused save has been logged already.
[[nodiscard]] bool FirstRefusal(std::string_view key);
// Clears every mark; the store in use changed.
void ReleaseAll();

}  // namespace Engine::HeldRecords
