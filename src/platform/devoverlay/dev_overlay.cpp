/*
 * Keeps a process-wide list of titled panel callbacks and runs them in the order they were added.
 * AddPanel appends an entry and returns its id. RemovePanel only marks the entry, and marked
 * entries are erased once no DrawPanels call is running, so a callback may add or remove panels in
 * mid-draw.
 */
#include "platform/devoverlay/dev_overlay.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace Engine::DevOverlay {
namespace {

struct Entry {
    PanelId id;
    std::string title;
    std::shared_ptr<const PanelFunction> draw;  // shared, so a call survives the list growing
    bool removed = false;
};

struct Registry {
    std::vector<Entry> entries;
    PanelId next = 1;
    int drawing = 0;  // DrawPanels depth: removals only mark while it runs
};

Registry& Get() {
    static Registry r;
    return r;
}

void Sweep(Registry& r) {
    std::erase_if(r.entries, [](const Entry& e) { return e.removed; });
}

}  // namespace

void Panel::Textf(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    // Returns the length the whole text would need: a 300-character line gives 300, which is cut
    // to 255 below.
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    const std::size_t len = static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1;
    Text(std::string_view(line, len));
}

PanelId AddPanel(std::string title, PanelFunction draw) {
    Registry& r = Get();
    const PanelId id = r.next++;
    // After the counter wraps round to 0 it moves on to 1, because 0 means no panel.
    if (r.next == kNoPanel) r.next = 1;
    r.entries.push_back({id, std::move(title), std::make_shared<const PanelFunction>(std::move(draw)), false});
    return id;
}

void RemovePanel(PanelId id) {
    if (id == kNoPanel) return;
    Registry& r = Get();
    for (Entry& e : r.entries) {
        if (e.id == id) e.removed = true;
    }
    if (r.drawing == 0) Sweep(r);
}

std::size_t PanelCount() {
    std::size_t n = 0;
    for (const Entry& e : Get().entries) n += e.removed ? 0 : 1;
    return n;
}

void DrawPanels(Panel& panel, const FrameFigures& figures, const std::function<void(std::string_view)>& beginSection,
                const std::function<void()>& endSection) {
    Registry& r = Get();
    ++r.drawing;
    // Panels added by a panel go to the end and are not reached this frame.
    const std::size_t count = r.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // An empty function is skipped, since calling it would throw. Entries are indexed afresh
        // each time because a callback that adds a panel can move them.
        if (r.entries[i].removed || !*r.entries[i].draw) continue;
        if (beginSection) beginSection(r.entries[i].title);
        const std::shared_ptr<const PanelFunction> draw = r.entries[i].draw;
        (*draw)(panel, figures);
        if (endSection) endSection();
    }
    --r.drawing;
    // Only the outermost draw erases; a nested one would shift the indices of the loop around it.
    if (r.drawing == 0) Sweep(r);
}

}  // namespace Engine::DevOverlay
