/*
 * Plays short numbered messages on a fixed ring of text labels. TextMessageManager receives a
 * request, either directly or from the weapons through WeaponSceneHooks, picks the next label,
 * resets it with ForceStop and then calls its Show. Each TextMessage runs a chain of tweens in
 * which the scale pulse starts the fade and the fade's end disables the label. ForceStop has to
 * come before Show, because it both clears a message still playing and enables the label.
 */
#include "feedback/text_message.h"

#include <charconv>

#include "economy/shop_look.h"
#include "platform/input/input.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock::UI {

namespace {
// Maps 0 to 255 channels onto 0 to 1; 209, for example, becomes about 0.82.
constexpr Engine::Color Rgba(int r, int g, int b, int a) {
    return Engine::Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                         static_cast<float>(a) / 255.0f};
}
}  // namespace

// The running tweens and MessageState are not copied, so a clone starts idle; the text buffer is
// reserved afresh.
TextMessage::TextMessage(const TextMessage& other)
    : Engine::Component(other), text(other.text), prefix(other.prefix), pontSizes(other.pontSizes) {
    stringBuilder.reserve(24);
}

Engine::Color TextMessage::TypeColor(int type) {
    switch (type) {
        case 0: return Rgba(255, 255, 255, 255);
        case 1: return Rgba(255, 209, 0, 255);
        case 2: return Rgba(255, 255, 0, 255);
        case 3: return Rgba(0, 255, 0, 255);
        case 4: return ShopLook::kGem;
        default: return Rgba(255, 255, 255, 255);
    }
}

void TextMessage::Awake() {
    Instance = this;
    if (text.get() == nullptr) text = GetComponent<Engine::UI::Text>();
}

void TextMessage::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Damage 12 with type 1 reads "CRIT 12" at size 115. The pulse takes two legs of 0.075 s and the
// fade 0.5 s, so a message lasts about 0.65 s.
void TextMessage::Show(int damage, int type, float endValue) {
    Engine::UI::Text* label = text.get();
    if (label == nullptr) return;
    MessageState = State::Working;
    stringBuilder.clear();
    label->SetFontSize(pontSizes[1]);
    // The range check guards the index into prefix; a type outside it adds no word before the
    // number.
    if (type >= 0 && type < kTypeCount) {
        // The colours in the table set here also bring back the opacity that the previous fade
        // took to zero.
        label->SetColor(TypeColor(type));
        stringBuilder.append(prefix[static_cast<std::size_t>(type)]);
        if (type == 0) label->SetFontSize(pontSizes[0]);
    }
    // Sixteen characters hold any 32-bit int, whose longest form, -2147483648, takes eleven, so
    // the conversion result needs no error check.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), damage);
    stringBuilder.append(digits, result.ptr);
    label->SetText(stringBuilder);

    if (Engine::UI::RectTransform* rect = label->rectTransform()) {
        // The upper bound of the integer range is exclusive, hence the + 1: offsets run from -25
        // to 49.
        const int x = Engine::Random::Range(kOffsetMin, kOffsetMax + 1);
        const int y = Engine::Random::Range(kOffsetMin, kOffsetMax + 1);
        rect->SetAnchoredPosition({static_cast<float>(x), static_cast<float>(y)});
    }
    // Out to the end scale and back, then fade.
    scale_ = Engine::Tween::Scale(label->transform(), endValue, kPulseTime)
                 .SetEase(Engine::Ease::InOutSine)
                 .SetLoops(2, Engine::LoopType::Yoyo)
                 .OnComplete([this] { FadeOut(); })
                 .SetLink(this);
}

void TextMessage::FadeOut() {
    fade_ = Engine::Tween::Fade(text.get(), 0.0f, kFadeTime).OnComplete([this] { Finish(); }).SetLink(this);
}

void TextMessage::Finish() {
    if (Engine::UI::Text* label = text.get()) label->SetEnabled(false);
    MessageState = State::NoWorking;
}

// The pulse targets the transform and the fade targets the label, so each needs its own kill. The
// scale is put back because a pulse cut midway would leave the label enlarged or shrunk for the
// next message.
void TextMessage::ForceStop() {
    Engine::UI::Text* label = text.get();
    if (label != nullptr) {
        label->SetEnabled(true);
        Engine::Tween::KillTweensOf(label->transform());
        Engine::Tween::KillTweensOf(label);
        label->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    scale_ = {};
    fade_ = {};
    MessageState = State::NoWorking;
}

void TextMessageManager::Awake() {
    Instance = this;
    WeaponSceneHooks::TextMessages = this;
}

void TextMessageManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (WeaponSceneHooks::TextMessages == this) WeaponSceneHooks::TextMessages = nullptr;
}

// Steps first and wraps after: with four labels, index 3 is followed by 0. An empty list gives -1,
// which Show takes as nothing to do.
int TextMessageManager::GetNextTextMessageIndex() {
    const int count = static_cast<int>(TextMessageList.size());
    if (count == 0) return -1;
    textMessageIndex += 1;
    if (textMessageIndex >= count) textMessageIndex = 0;
    return textMessageIndex;
}

void TextMessageManager::Show(int damage, int type, float endValue) {
    const int index = GetNextTextMessageIndex();
    if (index < 0) return;
    TextMessage* message = TextMessageList[static_cast<std::size_t>(index)].get();
    // An empty slot still uses up its turn; the next call moves on to the following label.
    if (message == nullptr) return;
    message->ForceStop();
    message->Show(damage, type, endValue);
}

void TextMessageManager::Update() {
    // Development key: a random critical message.
    if (UseDevelopmentKeys && Engine::Input::GetKeyDown(Engine::KeyCode::Alpha1)) Show(Engine::Random::Range(1, 20), 1, 1.5f);
}

}  // namespace VeldmarkStudio::Brannock::UI
