/*
 * Stores how a surface looks and lets content read and write it by property name. A well-known
 * name goes to its own field when the value type fits; other names go to a list of extras, which
 * grows on the first write and never on a read. The setters here end in Touch(), even when the
 * value is unchanged, so code caching derived data can compare revisions to see when it is stale.
 */
#include "platform/graphics/material.h"

namespace Engine {

Material::Material(std::string name, Color color, ShaderKind shader)
    : name_(std::move(name)), shader_(shader), color_(color) {
    // The field's default width is 0.025, so shaders other than Toon have to clear it here.
    // SetShader leaves the width alone: a material created as Lit and switched to Toon stays at 0
    // until "_Outline" is set.
    if (shader_ != ShaderKind::Toon) outlineWidth_ = 0.0f;
}

MaterialPtr Material::Create(std::string name, Color color, ShaderKind shader) {
    return std::make_shared<Material>(std::move(name), color, shader);
}

MaterialPtr Material::Copy(const Material& original) {
    auto copy = std::make_shared<Material>(original);
    copy->name_ = original.name_ + " (Instance)";
    // The count came over with the other fields; the copy starts its own, so revisions compare
    // only within one material.
    copy->revision_ = 1;
    return copy;
}

void Material::SetShader(ShaderKind shader) {
    shader_ = shader;
    Touch();
}

void Material::SetColor(Color c) {
    color_ = c;
    Touch();
}

void Material::SetMainTextureOffset(Vector2 offset) {
    mainOffset_ = offset;
    Touch();
}

void Material::SetMainTextureScale(Vector2 scale) {
    mainScale_ = scale;
    Touch();
}

void Material::SetPattern(SurfacePattern pattern, float strength) {
    pattern_ = pattern;
    // Out-of-range strengths are clamped, so 1.5 is stored as 1.
    patternStrength_ = Mathf::Clamp01(strength);
    Touch();
}

Material::Extra* Material::FindExtra(std::string_view property) {
    for (Extra& e : extras_) {
        if (e.name == property) return &e;
    }
    return nullptr;
}

const Material::Extra* Material::FindExtra(std::string_view property) const {
    for (const Extra& e : extras_) {
        if (e.name == property) return &e;
    }
    return nullptr;
}

// Finds or appends the entry. The reference is good only until the next append, which may move the
// vector's storage, so callers write through it at once.
Material::Extra& Material::ExtraFor(std::string_view property) {
    if (Extra* e = FindExtra(property)) return *e;
    // One entry holds a colour, a float and an offset; after only a SetFloat, GetColor on that
    // name still gives this black.
    extras_.push_back(Extra{std::string(property), Color::black(), 0.0f, {}});
    return extras_.back();
}

void Material::SetColor(std::string_view property, Color c) {
    if (property == MaterialProperty::Color) {
        color_ = c;
    } else if (property == MaterialProperty::OutlineColor) {
        outlineColor_ = c;
    } else if (property == MaterialProperty::EmissionColor) {
        emission_ = c;
    } else {
        ExtraFor(property).color = c;
    }
    Touch();
}

Color Material::GetColor(std::string_view property) const {
    if (property == MaterialProperty::Color) return color_;
    if (property == MaterialProperty::OutlineColor) return outlineColor_;
    if (property == MaterialProperty::EmissionColor) return emission_;
    const Extra* e = FindExtra(property);
    return e != nullptr ? e->color : Color::black();
}

void Material::SetFloat(std::string_view property, float value) {
    if (property == MaterialProperty::Outline) {
        outlineWidth_ = value;
    } else {
        ExtraFor(property).value = value;
    }
    Touch();
}

float Material::GetFloat(std::string_view property) const {
    if (property == MaterialProperty::Outline) return outlineWidth_;
    const Extra* e = FindExtra(property);
    return e != nullptr ? e->value : 0.0f;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (property == MaterialProperty::MainTex) {
        mainOffset_ = offset;
    } else {
        ExtraFor(property).offset = offset;
    }
    Touch();
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    if (property == MaterialProperty::MainTex) return mainOffset_;
    const Extra* e = FindExtra(property);
    return e != nullptr ? e->offset : Vector2{};
}

// Tells nothing about the value type: a name set only as a float counts too.
bool Material::HasProperty(std::string_view property) const {
    return property == MaterialProperty::Color || property == MaterialProperty::OutlineColor ||
           property == MaterialProperty::Outline || property == MaterialProperty::MainTex ||
           property == MaterialProperty::EmissionColor || FindExtra(property) != nullptr;
}

}  // namespace Engine
