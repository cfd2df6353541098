#pragma once
// Connects the field items and the bag to the stage's screen feedback: the pick-ups fly with the
// fly-to-screen component, the bag's gains show as big messages, and the gain flash pulses when a
// pick-up arrives.
namespace VeldmarkStudio::Brannock {

class IGainFlash;
namespace UI {
class GainItemEffect;
}

// Installs the flight and the big messages for every field item and bag made from now on.
void InstallFeedbackLinks();
// The gain flash as the item manager calls it (a small link component on the effect's object);
// null for a null effect.
[[nodiscard]] IGainFlash* GainFlashOf(UI::GainItemEffect* effect);

}  // namespace VeldmarkStudio::Brannock
