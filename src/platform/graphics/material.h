#pragma once
// Materials: how a surface looks. A material is shared by every renderer that holds it, so a
// change shows on all of them at once; Renderer::material() makes a private copy when a single
// object must look different. Properties are addressed by the names the content uses
// ("_Color", "_OutlineColor", "_Outline", "_MainTex", "_EmissionColor"); the well-known ones are
// also plain fields so the drawing code never looks anything up by name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace Engine {

// How the renderer shades a surface.
enum class ShaderKind : std::uint8_t {
    Toon,         // lit in two soft bands with an outline; the default for characters and props
    Lit,          // smoothly lit, no outline (ground, walls)
    Unlit,        // flat colour (lasers, markers, skies)
    Transparent,  // flat colour blended by alpha
    Additive,     // flat colour added to what is behind (flares, glows)
};

// Pictures the renderer can generate for a surface (there are no image files for 3D surfaces).
enum class SurfacePattern : std::uint8_t { None, Checker, Noise, Stripes, Grid, Bricks };

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    explicit Material(std::string name = "Default-Material", Color color = Color::white(),
                      ShaderKind shader = ShaderKind::Toon);

    // A new shared material.
    [[nodiscard]] static MaterialPtr Create(std::string name, Color color = Color::white(),
                                            ShaderKind shader = ShaderKind::Toon);
    // An independent copy of `original` (named like the engine's instance copies).
    [[nodiscard]] static MaterialPtr Copy(const Material& original);

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] ShaderKind shader() const { return shader_; }
    void SetShader(ShaderKind shader);

    // Base colour ("_Color").
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c);
    // Outline colour ("_OutlineColor"; dark grey (17, 17, 17) by default) and width ("_Outline",
    // in scene units; 0 draws no outline).
    [[nodiscard]] Color outlineColor() const { return outlineColor_; }
    [[nodiscard]] float outlineWidth() const { return outlineWidth_; }
    // Colour added on top of the lit surface ("_EmissionColor"; black = none), for hit flashes.
    [[nodiscard]] Color emissionColor() const { return emission_; }
    // Texture placement of the surface pattern ("_MainTex").
    [[nodiscard]] Vector2 mainTextureOffset() const { return mainOffset_; }
    void SetMainTextureOffset(Vector2 offset);
    [[nodiscard]] Vector2 mainTextureScale() const { return mainScale_; }
    void SetMainTextureScale(Vector2 scale);
    [[nodiscard]] SurfacePattern pattern() const { return pattern_; }
    // A generated picture multiplied into the colour; `strength` 0..1 is how visible it is.
    void SetPattern(SurfacePattern pattern, float strength = 0.25f);
    [[nodiscard]] float patternStrength() const { return patternStrength_; }

    // Named properties. Unknown names are kept as they are and read back unchanged.
    void SetColor(std::string_view property, Color c);
    // The colour of `property`; black when it was never set.
    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // The float of `property`; 0 when it was never set.
    [[nodiscard]] float GetFloat(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    // The texture offset of `property`; zero when it was never set.
    [[nodiscard]] Vector2 GetTextureOffset(std::string_view property) const;
    // True for the well-known properties and for any name set before.
    [[nodiscard]] bool HasProperty(std::string_view property) const;

    // Grows with every change, so the drawing code can cache what it derives from a material.
    [[nodiscard]] std::uint32_t revision() const { return revision_; }

private:
    struct Extra {
        std::string name;
        Color color;
        float value = 0.0f;
        Vector2 offset;
    };
    Extra* FindExtra(std::string_view property);
    [[nodiscard]] const Extra* FindExtra(std::string_view property) const;
    Extra& ExtraFor(std::string_view property);
    void Touch() { ++revision_; }

    std::string name_;
    ShaderKind shader_;
    Color color_;
    Color outlineColor_{17.0f / 255.0f, 17.0f / 255.0f, 17.0f / 255.0f, 1.0f};
    float outlineWidth_ = 0.025f;
    Color emission_ = Color::black();
    Vector2 mainOffset_;
    Vector2 mainScale_{1.0f, 1.0f};
    SurfacePattern pattern_ = SurfacePattern::None;
    float patternStrength_ = 0.25f;
    std::vector<Extra> extras_;
    std::uint32_t revision_ = 1;
};

// The property names the content uses.
namespace MaterialProperty {
inline constexpr std::string_view Color = "_Color";
inline constexpr std::string_view OutlineColor = "_OutlineColor";
inline constexpr std::string_view Outline = "_Outline";
inline constexpr std::string_view MainTex = "_MainTex";
inline constexpr std::string_view EmissionColor = "_EmissionColor";
}  // namespace MaterialProperty

}  // namespace Engine
