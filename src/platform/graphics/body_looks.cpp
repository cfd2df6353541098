// The looks of every monster and playable character: each kind must be told apart at a glance
// by outline (size, hat, posture) first and by colour second.
#include "platform/graphics/body_builder.h"

namespace Engine::BodyBuilder {
namespace {

constexpr Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

BodySpec Zombie() {
    BodySpec s;
    s.zombie = true;
    s.hunch = 18.0f;
    s.armsForward = 0.85f;
    s.headTilt = 8.0f;
    s.skin = Rgb(132, 160, 110);
    s.hair = Rgb(50, 45, 35);
    s.shirt = Rgb(190, 185, 170);
    s.pants = Rgb(70, 85, 120);
    s.shoes = Rgb(50, 40, 35);
    s.eyes = Rgb(255, 214, 60);
    return s;
}

// A named monster: a big body, one and a half to two times a zombie.
BodySpec Named(float height, float build) {
    BodySpec s = Zombie();
    s.height = height;
    s.build = build;
    s.eyes = Rgb(255, 60, 40);
    return s;
}

// The road worker's yellow hard hat and orange high-visibility vest: one look, worn by the
// monster and by the playable character alike.
void RoadWorkerGear(BodySpec& s) {
    s.headwear = Headwear::HardHat;
    s.headwearColor = Rgb(250, 210, 30);
    s.outfit = Outfit::Vest;
    s.accent = Rgb(250, 120, 20);
    s.shirt = Rgb(90, 100, 110);
}

}  // namespace

BodySpec MonsterLook(int monsterId) {
    BodySpec s = Zombie();
    switch (monsterId) {
        case 0:  // weak zombie: the plain walker in a torn white shirt and jeans
            break;
        case 1:  // thrower: lanky, long arms, orange shirt
            s.height = 1.9f;
            s.build = 0.85f;
            s.armLength = 1.2f;
            s.armsForward = 0.4f;
            s.shirt = Rgb(222, 120, 40);
            s.pants = Rgb(80, 70, 60);
            s.headwear = Headwear::Bald;
            break;
        case 2:  // runner: slim, leaning hard, red track suit
            s.build = 0.85f;
            s.hunch = 32.0f;
            s.armsForward = 0.6f;
            s.shirt = Rgb(200, 40, 45);
            s.pants = Rgb(200, 40, 45);
            s.accent = Rgb(240, 240, 240);
            s.outfit = Outfit::Jersey;
            break;
        case 3:  // farmer: straw hat, denim overalls over a check shirt
            s.build = 1.15f;
            s.headwear = Headwear::StrawHat;
            s.headwearColor = Rgb(222, 196, 110);
            s.outfit = Outfit::Overalls;
            s.shirt = Rgb(170, 60, 50);
            s.pants = Rgb(60, 90, 150);
            break;
        case 4:  // farmer's daughter: long blond hair, pink dress, small and quick
            s.female = true;
            s.height = 1.6f;
            s.longHair = true;
            s.hair = Rgb(230, 200, 110);
            s.outfit = Outfit::Dress;
            s.shirt = Rgb(230, 130, 170);
            s.hunch = 12.0f;
            break;
        case 5:  // hobo: beanie, beard, long brown coat, bent over
            s.headwear = Headwear::Beanie;
            s.headwearColor = Rgb(90, 110, 60);
            s.beard = true;
            s.hair = Rgb(90, 80, 70);
            s.outfit = Outfit::Coat;
            s.shirt = Rgb(120, 85, 55);
            s.pants = Rgb(75, 65, 55);
            s.hunch = 28.0f;
            s.armsForward = 0.45f;
            break;
        case 6:  // road worker: yellow hard hat, orange high-visibility vest
            RoadWorkerGear(s);
            s.pants = Rgb(55, 60, 75);
            break;
        case 7:  // soldier: helmet, olive uniform and body armour, broad
            s.build = 1.15f;
            s.headwear = Headwear::Helmet;
            s.headwearColor = Rgb(85, 100, 55);
            s.outfit = Outfit::Armor;
            s.shirt = Rgb(110, 125, 75);
            s.accent = Rgb(70, 80, 50);
            s.pants = Rgb(100, 110, 70);
            s.backpack = true;
            s.hunch = 24.0f;
            break;
        case 8:  // trucker: red cap, blue shirt, big belly
            s.build = 1.2f;
            s.belly = 1.0f;
            s.headwear = Headwear::Cap;
            s.headwearColor = Rgb(200, 40, 40);
            s.shirt = Rgb(70, 110, 170);
            s.pants = Rgb(60, 60, 65);
            s.beard = true;
            s.armsForward = 0.4f;
            break;
        case 1000:  // Jeff: hulking brute in a torn tank top
            s = Named(2.9f, 1.8f);
            s.outfit = Outfit::TankTop;
            s.shirt = Rgb(235, 235, 225);
            s.pants = Rgb(60, 60, 80);
            s.headwear = Headwear::Bald;
            s.skin = Rgb(120, 150, 100);
            break;
        case 1001:  // Diogo: tall thrower with long arms, purple skin
            s = Named(3.0f, 1.3f);
            s.armLength = 1.3f;
            s.armsForward = 0.35f;
            s.skin = Rgb(150, 110, 170);
            s.shirt = Rgb(60, 40, 70);
            s.outfit = Outfit::Coat;
            s.headwear = Headwear::Hood;
            s.headwearColor = Rgb(60, 40, 70);
            break;
        case 1002:  // Atlas: a giant, bare chested, bronze skin
            s = Named(3.4f, 2.1f);
            s.outfit = Outfit::Shirtless;
            s.skin = Rgb(170, 120, 80);
            s.pants = Rgb(90, 50, 40);
            s.headwear = Headwear::Bald;
            s.hunch = 10.0f;
            break;
        case 1003:  // Glover: the butcher, white apron with a blood stain, bald
            s = Named(2.8f, 1.7f);
            s.belly = 0.8f;
            s.outfit = Outfit::Apron;
            s.shirt = Rgb(200, 200, 190);
            s.accent = Rgb(240, 235, 230);
            s.headwear = Headwear::Bald;
            s.skin = Rgb(190, 150, 140);
            break;
        case 1004:  // Serena: tall woman, crimson hair, black dress, leaps
            s = Named(2.7f, 1.2f);
            s.female = true;
            s.longHair = true;
            s.hair = Rgb(200, 30, 40);
            s.outfit = Outfit::Dress;
            s.shirt = Rgb(35, 30, 40);
            s.skin = Rgb(200, 200, 215);
            break;
        case 1005:  // Todd: fat thrower in a brown coat
            s = Named(2.7f, 1.9f);
            s.belly = 1.0f;
            s.outfit = Outfit::Coat;
            s.shirt = Rgb(130, 90, 50);
            s.headwear = Headwear::Beanie;
            s.headwearColor = Rgb(160, 40, 30);
            s.armsForward = 0.4f;
            break;
        case 1006:  // Jamie: football helmet and jersey
            s = Named(2.8f, 1.8f);
            s.outfit = Outfit::Jersey;
            s.shirt = Rgb(30, 120, 60);
            s.accent = Rgb(250, 250, 250);
            s.headwear = Headwear::Helmet;
            s.headwearColor = Rgb(220, 200, 40);
            s.pants = Rgb(230, 230, 230);
            break;
        case 1007:  // Webster: the charging bull, dark red skin, very hunched, huge shoulders
            s = Named(3.0f, 2.2f);
            s.hunch = 40.0f;
            s.outfit = Outfit::Shirtless;
            s.skin = Rgb(150, 60, 50);
            s.pants = Rgb(40, 40, 45);
            s.headwear = Headwear::Mohawk;
            s.headwearColor = Rgb(30, 30, 30);
            s.armsForward = 0.3f;
            break;
        case 1008:  // Ronald: heavy thrower in a high-visibility vest and a cap
            s = Named(2.9f, 1.7f);
            s.belly = 0.6f;
            s.outfit = Outfit::Vest;
            s.accent = Rgb(200, 230, 40);
            s.shirt = Rgb(90, 70, 60);
            s.headwear = Headwear::Cap;
            s.headwearColor = Rgb(40, 60, 160);
            s.armsForward = 0.4f;
            break;
        default:
            break;
    }
    return s;
}

BodySpec CharacterLook(int modelType) {
    BodySpec s;
    switch (modelType) {
        case 0:  // business man: grey suit, red tie
            s.outfit = Outfit::Suit;
            s.shirt = Rgb(80, 85, 95);
            s.pants = Rgb(70, 75, 85);
            s.accent = Rgb(190, 30, 40);
            s.shoes = Rgb(30, 25, 25);
            break;
        case 1:  // fire fighter: red helmet, sand coat with reflective band
            s.outfit = Outfit::Coat;
            s.shirt = Rgb(200, 170, 100);
            s.pants = Rgb(190, 160, 95);
            s.headwear = Headwear::FireHelmet;
            s.headwearColor = Rgb(200, 30, 30);
            s.accent = Rgb(250, 220, 60);
            break;
        case 2:  // hobo: beanie, beard, patched coat
            s.headwear = Headwear::Beanie;
            s.headwearColor = Rgb(120, 60, 40);
            s.beard = true;
            s.outfit = Outfit::Coat;
            s.shirt = Rgb(110, 95, 70);
            s.pants = Rgb(80, 70, 60);
            break;
        case 3:  // pimp: purple suit and a wide hat
            s.outfit = Outfit::Suit;
            s.shirt = Rgb(120, 50, 150);
            s.pants = Rgb(120, 50, 150);
            s.accent = Rgb(250, 200, 40);
            s.headwear = Headwear::CowboyHat;
            s.headwearColor = Rgb(120, 50, 150);
            s.skin = Rgb(140, 95, 70);
            break;
        case 4:  // policeman: navy uniform and cap
            s.shirt = Rgb(40, 60, 120);
            s.pants = Rgb(30, 40, 80);
            s.headwear = Headwear::Cap;
            s.headwearColor = Rgb(30, 40, 80);
            s.accent = Rgb(230, 200, 60);
            break;
        case 5:  // woman in a red dress
            s.female = true;
            s.height = 1.72f;
            s.longHair = true;
            s.hair = Rgb(40, 30, 30);
            s.outfit = Outfit::Dress;
            s.shirt = Rgb(210, 30, 60);
            s.shoes = Rgb(200, 20, 40);
            break;
        case 6:  // punk: green mohawk, black leather
            s.headwear = Headwear::Mohawk;
            s.headwearColor = Rgb(60, 220, 60);
            s.outfit = Outfit::TankTop;
            s.shirt = Rgb(30, 30, 35);
            s.pants = Rgb(40, 40, 50);
            break;
        case 7:  // riot cop: black armour and helmet
            s.build = 1.15f;
            s.outfit = Outfit::Armor;
            s.shirt = Rgb(35, 40, 50);
            s.accent = Rgb(60, 65, 75);
            s.pants = Rgb(35, 40, 50);
            s.headwear = Headwear::Helmet;
            s.headwearColor = Rgb(25, 25, 30);
            break;
        case 8:  // road worker: hard hat and high-visibility vest
            RoadWorkerGear(s);
            break;
        case 9:  // robber: black beanie, striped shirt
            s.headwear = Headwear::Beanie;
            s.headwearColor = Rgb(25, 25, 25);
            s.outfit = Outfit::Jersey;
            s.shirt = Rgb(30, 30, 30);
            s.accent = Rgb(235, 235, 235);
            s.pants = Rgb(40, 40, 45);
            break;
        case 10:  // sheriff: cowboy hat, tan shirt
            s.headwear = Headwear::CowboyHat;
            s.headwearColor = Rgb(150, 100, 50);
            s.shirt = Rgb(200, 170, 120);
            s.pants = Rgb(90, 70, 50);
            s.accent = Rgb(90, 60, 30);
            break;
        case 11:  // street man: hoodie
            s.headwear = Headwear::Hood;
            s.headwearColor = Rgb(60, 140, 200);
            s.shirt = Rgb(60, 140, 200);
            s.pants = Rgb(50, 50, 60);
            s.skin = Rgb(120, 80, 60);
            break;
        case 12:  // trucker: cap, check shirt, belly
            s.build = 1.1f;
            s.belly = 0.6f;
            s.headwear = Headwear::Cap;
            s.headwearColor = Rgb(230, 230, 230);
            s.shirt = Rgb(180, 50, 40);
            s.pants = Rgb(60, 80, 130);
            s.beard = true;
            break;
        case 13:  // woman: ponytail, casual top and jeans
            s.female = true;
            s.height = 1.7f;
            s.longHair = true;
            s.hair = Rgb(150, 90, 40);
            s.shirt = Rgb(240, 200, 60);
            s.pants = Rgb(60, 90, 150);
            break;
        default:
            return CharacterLook(0);
    }
    return s;
}

}  // namespace Engine::BodyBuilder
