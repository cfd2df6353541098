#pragma once
// A growing list inside a scroll view: the content object makes its items from a template when
// it starts, shows as many as asked, and sizes itself so the scroll view can reach the last row.
// More items are shown later without making any (Resize), up to the number made.
#include <memory>
#include <string>

#include "platform/math/vector.h"
#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class GridLayoutGroup;
class ScrollRect;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock::UI {

class AddContent final : public Engine::Component {
public:
    static constexpr const char* kBothDirectionsLog = "수평, 수직 두개 모두 true는 지원하지 않습니다.";
    static constexpr const char* kNoDirectionLog = "수평, 수직 두개 모두 false는 지원하지 않습니다.";
    static constexpr const char* kOverMaxLog = "최대 컨텐츠를 초과 했습니다.";

    AddContent() = default;
    AddContent(const AddContent& other)
        : Engine::Component(other), ItemTemplate(other.ItemTemplate), CurrentContentCount(other.CurrentContentCount),
          scrollRect(other.scrollRect), singleRow_(other.singleRow_) {}
    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    std::string ItemTemplate;     // registered object template of one item
    int CurrentContentCount = 20; // items shown
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;  // the scroll view; the nearest one above when unset
    Engine::Event<> CompletedAddContentEvent;        // the items exist
    Engine::Event<> AddEvent;                        // more items were shown

    // One column (vertical list) or one row (horizontal list) whatever the grid says.
    [[nodiscard]] bool IsSingleRow() const { return singleRow_; }
    void SetIsSingleRow(bool value) { singleRow_ = value; }

    // Shows addCount more items and sizes the content for them; past the items made it logs and
    // does nothing.
    void Resize(int addCount, Engine::UI::ScrollRect* scrollView = nullptr);
    // Sizes the content for contentCount items (never below its size at start).
    void ReSizeRectTransform(int contentCount);

    [[nodiscard]] bool IsVertical() const { return vertical_; }
    [[nodiscard]] Engine::Vector2 StartSize() const { return startSize_; }

protected:
    void Start() override;

private:
    Engine::Routine AnnounceAtEndOfFrame();
    bool singleRow_ = false;
    bool vertical_ = true;
    bool ready_ = false;
    Engine::Vector2 startSize_{};
};

}  // namespace VeldmarkStudio::Brannock::UI
