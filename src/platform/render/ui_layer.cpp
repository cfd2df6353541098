#include "platform/render/ui_layer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/log/log.h"
#include "platform/render/frame_data.h"
#include "platform/render/ui_canvas_draw.h"
#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

namespace Engine::RenderDetail {
namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLatinBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Hangul is not in DejaVu; the first of these that exists is merged in.
constexpr const char* kKoreanFonts[] = {
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/unfonts-core/UnDotum.ttf",
    "/usr/share/fonts/truetype/baekmuk/gulim.ttf",
};
constexpr float kBakedSizes[] = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f, 80.0f};

// Latin, Latin-1, general punctuation, arrows, shapes (the box drawn for a missing glyph).
const ImWchar kLatinRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0};
// Bold faces for Hangul, next to the regular ones.
constexpr const char* kKoreanBoldFonts[] = {
    "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf",
    "/usr/share/fonts/truetype/nanum/NanumBarunGothicBold.ttf",
};

bool InBaseRanges(unsigned int c) {
    for (int i = 0; kLatinRanges[i] != 0; i += 2) {
        if (c >= kLatinRanges[i] && c <= kLatinRanges[i + 1]) return true;
    }
    return false;
}

// Baking the atlas is the slowest part of opening a window, so the atlas and its fonts outlive
// the window: the next one (a test's next picture, a reopened window) reuses them.
struct SharedFonts {
    ImFontAtlas atlas;
    UiFontSet set;
    bool built = false;
};

// Never destroyed: a window that closes during static destruction (a static test or benchmark
// fixture) must still find its atlas.
SharedFonts& Shared() {
    static SharedFonts* const shared = new SharedFonts;
    return *shared;
}

}  // namespace

UiLayer::UiLayer() : set_(Shared().set) {}
UiLayer::~UiLayer() { Shutdown(); }

bool UiLayer::Initialize(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext(&Shared().atlas);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    if (!Shared().built) {
        BuildFonts();
        Shared().built = true;
        set_.dirty = false;
    }
    ImGui::GetIO().FontDefault = set_.fonts.empty() ? nullptr : set_.fonts[1];
    painter_ = std::make_unique<CanvasPainter>();
    initialized_ = true;
    return true;
}

void UiLayer::Shutdown() {
    if (!initialized_) return;
    painter_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    initialized_ = false;
}

void UiLayer::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    set_.fonts.clear();
    set_.bold.clear();
    set_.sizes.clear();
    set_.korean.clear();
    for (const char* path : kKoreanFonts) {
        if (std::filesystem::exists(path)) {
            set_.korean = path;
            break;
        }
    }
    set_.koreanBold = set_.korean;
    for (const char* path : kKoreanBoldFonts) {
        if (std::filesystem::exists(path)) {
            set_.koreanBold = path;
            break;
        }
    }
    // The base ranges plus every character asked for so far; each face takes what it has.
    set_.ranges.assign(std::begin(kLatinRanges), std::end(kLatinRanges) - 1);
    for (unsigned int c : set_.wanted) {
        set_.ranges.push_back(static_cast<unsigned short>(c));
        set_.ranges.push_back(static_cast<unsigned short>(c));
    }
    set_.ranges.push_back(0);
    const ImWchar* ranges = set_.ranges.data();
    const bool haveLatin = std::filesystem::exists(kLatinFont);
    static bool warned = false;
    if (!warned) {
        warned = true;
        if (!haveLatin) Debug::LogWarning("renderer: DejaVu Sans not found; UI text uses the built-in font");
        if (set_.korean.empty()) {
            Debug::LogWarning("renderer: no Korean font installed; Hangul is drawn as boxes (install fonts-nanum)");
        }
    }
    const bool haveBold = std::filesystem::exists(kLatinBoldFont);
    const auto add = [&](const char* path, float size, const std::string& korean) -> ImFont* {
        ImFont* font = nullptr;
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        if (path != nullptr) {
            font = io.Fonts->AddFontFromFileTTF(path, size, &cfg, ranges);
        } else {
            cfg.SizePixels = size;
            font = io.Fonts->AddFontDefault(&cfg);
        }
        if (font != nullptr && !korean.empty() && !set_.wanted.empty()) {
            ImFontConfig merge;
            merge.MergeMode = true;
            merge.OversampleH = 1;
            merge.OversampleV = 1;
            merge.PixelSnapH = true;
            io.Fonts->AddFontFromFileTTF(korean.c_str(), size, &merge, ranges);
        }
        return font;
    };
    for (const float size : kBakedSizes) {
        set_.fonts.push_back(add(haveLatin ? kLatinFont : nullptr, size, set_.korean));
        set_.bold.push_back(haveBold ? add(kLatinBoldFont, size, set_.koreanBold) : set_.fonts.back());
        set_.sizes.push_back(size);
    }
    io.Fonts->Build();
    // Missing glyphs show as an empty box, so absent text is visible rather than silently '?'.
    std::vector<ImFont*> all = set_.fonts;
    all.insert(all.end(), set_.bold.begin(), set_.bold.end());
    for (ImFont* font : all) {
        if (font == nullptr) continue;
        if (const ImFontGlyph* box = font->FindGlyphNoFallback(0x25A1)) {
            font->FallbackChar = 0x25A1;
            font->FallbackGlyph = box;
            font->FallbackAdvanceX = box->AdvanceX;
        }
    }
    io.FontDefault = set_.fonts.empty() ? nullptr : set_.fonts[1];
}

bool UiLayer::ProcessEvent(const SDL_Event& event) {
    if (!initialized_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    return overlay_ && (io.WantCaptureMouse || io.WantCaptureKeyboard);
}

int UiLayer::uiItems() const { return painter_ ? painter_->itemCount() : 0; }

void UiLayer::RequestGlyphs(std::string_view text) {
    if (set_.fonts.empty() || set_.fonts[0] == nullptr) return;
    const char* s = text.data();
    const char* end = s + text.size();
    while (s < end) {
        unsigned int c = 0;
        const int len = ImTextCharFromUtf8(&c, s, end);
        s += len > 0 ? len : 1;
        if (c < 0x100 || c > 0xFFFF || InBaseRanges(c)) continue;
        const auto at = std::lower_bound(set_.wanted.begin(), set_.wanted.end(), c);
        if (at != set_.wanted.end() && *at == c) continue;  // asked for already (found or not)
        set_.wanted.insert(at, c);
        set_.dirty = true;
    }
}

void UiLayer::RebuildFontsIfNeeded() {
    if (!set_.dirty) return;
    set_.dirty = false;
    BuildFonts();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void UiLayer::Draw(World& world, const FrameData& /*frame*/, int width, int height, const OverlayFigures& figures) {
    if (!initialized_) return;
    // The atlas cannot change inside an ImGui frame: gather the texts and grow it first.
    painter_->Prepare(world);
    painter_->ForEachText([this](std::string_view text) { RequestGlyphs(text); });
    ForEachWorldFollowerText([this](std::string_view text) { RequestGlyphs(text); });
    RebuildFontsIfNeeded();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The target is the scene's, whatever size the window is.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();

    UiFonts fonts{set_.fonts.data(), set_.bold.data(), set_.sizes.data(), static_cast<int>(set_.fonts.size())};
    DrawWorldFollowers(*ImGui::GetBackgroundDrawList(), fonts, height);
    painter_->Draw(*ImGui::GetBackgroundDrawList(), fonts, height);
    DrawJoysticks(*ImGui::GetBackgroundDrawList(), world, height);
    if (overlay_) DrawOverlay(figures);

    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    drawCalls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void UiLayer::DrawOverlay(const OverlayFigures& f) {
    // Top right: the game's own panels tend to sit top left.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x - 8.0f, 8.0f), ImGuiCond_Always, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::PushFont(set_.fonts.empty() ? nullptr : set_.fonts[0]);
    if (ImGui::Begin("Developer", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav)) {
        ImGui::Text("frame %6.2f ms  (%5.1f fps)", f.frameMs, f.frameMs > 0.0 ? 1000.0 / f.frameMs : 0.0);
        ImGui::Text("simulation %6.2f ms   drawing %6.2f ms", f.simulationMs, f.drawMs);
        ImGui::Text("draw calls %d   instances %d", f.drawCalls, f.instances);
        ImGui::Text("objects %d   renderers %d", f.objects, f.renderers);
        ImGui::Text("canvas items %d   frame %lld", f.uiItems, f.frame);
        // The time scale can be changed here too: slow motion is easier to judge by hand.
        float scale = Time::timeScale();
        if (ImGui::SliderFloat("time scale", &scale, 0.0f, 2.0f, "%.2f")) Time::SetTimeScale(scale);
        DrawOverlayHooks(f);
    }
    ImGui::End();
    ImGui::PopFont();
}

}  // namespace Engine::RenderDetail
