#include "lobby_loadout.h"

#include "economy/experience/exp_presenter.h"
#include "economy/experience/exp_view.h"
#include "platform/runtime/engine.h"

namespace Brannock::App {

namespace B = VeldmarkStudio::Brannock;

namespace {

class LevelViewBinding final : public Engine::Component {
public:
    Engine::Ref<B::ExpView> View;

protected:
    void Start() override {
        // A presenter that started in an earlier lobby shows its figures on this badge now.
        if (B::ExpPresenter::Instance != nullptr && B::ExpPresenter::isStart) B::ExpPresenter::Instance->AddExp(0);
    }
    void OnDestroy() override {
        if (B::ExpPresenter::Instance != nullptr && B::ExpPresenter::Instance->View == View.get()) B::ExpPresenter::Instance->View = nullptr;
    }
};

}  // namespace

void BindLevelView(B::ExpView& view) {
    // A presenter made with this lobby has not woken yet: it is found by type.
    B::ExpPresenter* presenter = B::ExpPresenter::Instance != nullptr ? B::ExpPresenter::Instance : Engine::FindObjectOfType<B::ExpPresenter>(true);
    if (presenter != nullptr) presenter->View = &view;
    view.gameObject()->AddComponent<LevelViewBinding>()->View = &view;
}

}  // namespace Brannock::App
