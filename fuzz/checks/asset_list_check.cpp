/*
 * Splits one input at its first newline and hands the rest to the engine reader named by the first
 * line, gathering that reader's faults in one report. Rejected text is a normal outcome: a
 * violation is set only for an empty fault line or a controller load that returns null.
 * Controllers are also run in a temporary world.
 */
#include "checks/asset_list_check.h"

#include <filesystem>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_json.h"
#include "platform/audio/audio_content.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"
#include "platform/ui/sprite_registry.h"

#ifndef BRANNOCK_CONTENT_DIR
#error "BRANNOCK_CONTENT_DIR names the shipped content pack"
#endif

namespace Brannock::Fuzz {

namespace {

void CheckFaults(AssetListReport& report) {
    for (const std::string& fault : report.faults) {
        // The first violation stays, so a missing controller found earlier is not overwritten
        // here.
        if (fault.empty() && report.violation.empty()) report.violation = "an empty fault line";
    }
}

// Runs even when the load reported errors, so a controller is demanded for rejected text too.
void PlayController(const Engine::AnimatorControllerLoad& load, AssetListReport& report) {
    if (load.controller == nullptr) {
        report.violation = "a controller load without a controller";
        return;
    }
    Engine::World world;
    Engine::GameObject* object = world.CreateGameObject("Animated");
    auto* animator = object->AddComponent<Engine::Animator>(load.controller);
    // These frames run on default values, before any parameter changes.
    world.StepFrames(2);
    for (const Engine::AnimatorParameter& p : load.controller->parameters) {
        if (p.type == Engine::AnimatorParameterType::Trigger) animator->SetTrigger(p.name);
        if (p.type == Engine::AnimatorParameterType::Float) animator->SetFloat(p.name, 6.0f);
        // Flipping the default guarantees a change: a bool that starts true goes false.
        if (p.type == Engine::AnimatorParameterType::Bool) animator->SetBool(p.name, !p.defaultBool);
    }
    world.StepFrames(30);
}

}  // namespace

AssetListReport CheckAssetListInput(std::string_view input) {
    AssetListReport report;
    const std::size_t newline = input.find('\n');
    // Without a newline there is no reader name, so `used` stays false. A newline at the very end
    // is fine and gives empty text.
    if (newline == std::string_view::npos) return report;
    const std::string_view reader = input.substr(0, newline);
    const std::string_view text = input.substr(newline + 1);
    const std::filesystem::path content(BRANNOCK_CONTENT_DIR);

    if (reader == "ui/sprites.json" || reader == "ui/title_sprites.json") {
        report.used = true;
        Engine::World world;
        Engine::UI::SpriteRegistry& sprites = Engine::UI::SpriteRegistry::Install(world);
        (void)sprites.LoadJson(text, reader, (content / "ui").string(), &report.faults);
    } else if (reader == "audio/audio.json") {
        report.used = true;
        Engine::AudioContent audio;
        report.faults = Engine::ParseAudioContent(text, reader, audio);
    } else if (reader == "animator") {
        report.used = true;
        const Engine::AnimatorControllerLoad load = Engine::ParseAnimatorController(text, "fuzz_controller.json");
        report.faults = load.errors;
        PlayController(load, report);
    }
    CheckFaults(report);
    return report;
}

}  // namespace Brannock::Fuzz
