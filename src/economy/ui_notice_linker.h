#pragma once
// What every notice linker holds: where the notice's data comes from, the opener of the notice
// template and that template's presenter. The linker writes the data into the presenter just
// before the opener copies the template, so each copy shows what was tapped.
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/uikit/popup_opener.h"

namespace VeldmarkStudio::Brannock {

template <class Source, class Presenter>
class UINoticeLinker : public Engine::Component {
public:
    Source ToModel{};
    Engine::Ref<Engine::UI::PopupOpener> openPopup;
    Engine::Ref<Presenter> FromPresenter;

protected:
    // Opens the notice, once its presenter holds the data.
    void OpenNotice() const {
        if (Engine::UI::PopupOpener* opener = openPopup.get(); opener != nullptr) (void)opener->OpenPopup();
    }
};

}  // namespace VeldmarkStudio::Brannock
