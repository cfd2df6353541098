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

}  // namespace

UiLayer::UiLayer() = default;
UiLayer::~UiLayer() { Shutdown(); }

bool UiLayer::Initialize(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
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
    BuildFonts();
    fontsDirty_ = false;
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
    fonts_.clear();
    fontSizes_.clear();
}

void UiLayer::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fonts_.clear();
    boldFonts_.clear();
    fontSizes_.clear();
    koreanFontPath_.clear();
    for (const char* path : kKoreanFonts) {
        if (std::filesystem::exists(path)) {
            koreanFontPath_ = path;
            break;
        }
    }
    koreanBoldFontPath_ = koreanFontPath_;
    for (const char* path : kKoreanBoldFonts) {
        if (std::filesystem::exists(path)) {
            koreanBoldFontPath_ = path;
            break;
        }
    }
    // The base ranges plus every character asked for so far; each face takes what it has.
    ranges_.assign(std::begin(kLatinRanges), std::end(kLatinRanges) - 1);
    for (unsigned int c : wanted_) {
        ranges_.push_back(static_cast<unsigned short>(c));
        ranges_.push_back(static_cast<unsigned short>(c));
    }
    ranges_.push_back(0);
    const ImWchar* ranges = ranges_.data();
    const bool haveLatin = std::filesystem::exists(kLatinFont);
    static bool warned = false;
    if (!warned) {
        warned = true;
        if (!haveLatin) Debug::LogWarning("renderer: DejaVu Sans not found; UI text uses the built-in font");
        if (koreanFontPath_.empty()) {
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
        if (font != nullptr && !korean.empty() && !wanted_.empty()) {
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
        fonts_.push_back(add(haveLatin ? kLatinFont : nullptr, size, koreanFontPath_));
        boldFonts_.push_back(haveBold ? add(kLatinBoldFont, size, koreanBoldFontPath_) : fonts_.back());
        fontSizes_.push_back(size);
    }
    io.Fonts->Build();
    // Missing glyphs show as an empty box, so absent text is visible rather than silently '?'.
    std::vector<ImFont*> all = fonts_;
    all.insert(all.end(), boldFonts_.begin(), boldFonts_.end());
    for (ImFont* font : all) {
        if (font == nullptr) continue;
        if (const ImFontGlyph* box = font->FindGlyphNoFallback(0x25A1)) {
            font->FallbackChar = 0x25A1;
            font->FallbackGlyph = box;
            font->FallbackAdvanceX = box->AdvanceX;
        }
    }
    io.FontDefault = fonts_.empty() ? nullptr : fonts_[1];
}

bool UiLayer::ProcessEvent(const SDL_Event& event) {
    if (!initialized_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    return overlay_ && (io.WantCaptureMouse || io.WantCaptureKeyboard);
}

int UiLayer::uiItems() const { return painter_ ? painter_->itemCount() : 0; }

void UiLayer::RequestGlyphs(std::string_view text) {
    if (fonts_.empty() || fonts_[0] == nullptr) return;
    const char* s = text.data();
    const char* end = s + text.size();
    while (s < end) {
        unsigned int c = 0;
        const int len = ImTextCharFromUtf8(&c, s, end);
        s += len > 0 ? len : 1;
        if (c < 0x100 || c > 0xFFFF || InBaseRanges(c)) continue;
        const auto at = std::lower_bound(wanted_.begin(), wanted_.end(), c);
        if (at != wanted_.end() && *at == c) continue;  // asked for already (found or not)
        wanted_.insert(at, c);
        fontsDirty_ = true;
    }
}

void UiLayer::RebuildFontsIfNeeded() {
    if (!fontsDirty_) return;
    fontsDirty_ = false;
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

    UiFonts fonts{fonts_.data(), boldFonts_.data(), fontSizes_.data(), static_cast<int>(fonts_.size())};
    DrawWorldFollowers(*ImGui::GetBackgroundDrawList(), fonts, height);
    painter_->Draw(*ImGui::GetBackgroundDrawList(), fonts, height);
    if (overlay_) DrawOverlay(world, figures);

    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    drawCalls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void UiLayer::DrawOverlay(World& world, const OverlayFigures& f) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.72f);
    ImGui::PushFont(fonts_.empty() ? nullptr : fonts_[0]);
    if (ImGui::Begin("Developer", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav)) {
        ImGui::Text("frame %6.2f ms  (%5.1f fps)", f.frameMs, f.frameMs > 0.0 ? 1000.0 / f.frameMs : 0.0);
        ImGui::Text("simulation %6.2f ms   drawing %6.2f ms", f.simulationMs, f.drawMs);
        ImGui::Text("draw calls %d   instances %d", f.drawCalls, f.instances);
        ImGui::Text("objects %d   renderers %d", f.objects, f.renderers);
        ImGui::Text("time scale %.2f   frame %lld", f.timeScale, static_cast<long long>(Time::frameCount()));
        DrawOverlayHooks(world);
    }
    ImGui::End();
    ImGui::PopFont();
}

}  // namespace Engine::RenderDetail
