#pragma once
// Opens and closes the audio manager's output device for a window.
namespace Engine {
class World;
}

namespace Engine::RenderDetail {
// True when the device was opened (false also when the world has no audio manager).
bool OpenAudioDevice(World& world);
void CloseAudioDevice(World& world);
}  // namespace Engine::RenderDetail
