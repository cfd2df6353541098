/*
 * Describes the record once, as nested classes whose static Fields templates pass each key and
 * member to a visitor. The visitor decides what happens to them, and must accept strings, 32-bit
 * integers and the nested record classes. The order of the calls is the order of the keys.
 */
#pragma once
// The player's cloud record under "Players/<user id>": version stamps, one counter per shop
// product and a play counter. Written whole (as JSON, keys in this order) when a player is new,
// then field by field.
#include <cstdint>
#include <string>

namespace VeldmarkStudio::Brannock {

class UserDatabase {
public:
    class VersionRecord {
    public:
        std::string CreateVersion;
        std::string RuningVersion;
        // Self is deduced, so one list serves a const record that is only read and a mutable one
        // that is filled in.
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("CreateVersion", self.CreateVersion);
            v("RuningVersion", self.RuningVersion);
        }
    };
    // Each counter is named twice, as member and as key. A member without a line in Fields is
    // invisible to every visitor, and a changed key no longer matches values already stored under
    // the old one.
    class CoinRecord {
    public:
        std::int32_t Coin_Ads = 0, Coin_0 = 0, Coin_1 = 0, Coin_2 = 0, Coin_3 = 0, Coin_4 = 0;
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("Coin_Ads", self.Coin_Ads);
            v("Coin_0", self.Coin_0);
            v("Coin_1", self.Coin_1);
            v("Coin_2", self.Coin_2);
            v("Coin_3", self.Coin_3);
            v("Coin_4", self.Coin_4);
        }
    };
    class GemRecord {
    public:
        std::int32_t Gem_Ads = 0, Gem_0 = 0, Gem_1 = 0, Gem_2 = 0, Gem_3 = 0, Gem_4 = 0;
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("Gem_Ads", self.Gem_Ads);
            v("Gem_0", self.Gem_0);
            v("Gem_1", self.Gem_1);
            v("Gem_2", self.Gem_2);
            v("Gem_3", self.Gem_3);
            v("Gem_4", self.Gem_4);
        }
    };
    class XPRecord {
    public:
        std::int32_t XP_Ads = 0, XP_0 = 0, XP_1 = 0, XP_2 = 0, XP_3 = 0, XP_4 = 0;
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("XP_Ads", self.XP_Ads);
            v("XP_0", self.XP_0);
            v("XP_1", self.XP_1);
            v("XP_2", self.XP_2);
            v("XP_3", self.XP_3);
            v("XP_4", self.XP_4);
        }
    };
    class EnergyRecord {
    public:
        std::int32_t FullRecharge = 0;
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("FullRecharge", self.FullRecharge);
        }
    };
    // Adds one level to the path: a visitor that descends meets the first coin product as
    // Purchases, Coins, Coin_0.
    class PurchaseRecord {
    public:
        CoinRecord Coins;
        GemRecord Gems;
        XPRecord XPs;
        EnergyRecord Energy;
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("Coins", self.Coins);
            v("Gems", self.Gems);
            v("XPs", self.XPs);
            v("Energy", self.Energy);
        }
    };
    class GamePlayRecord {
    public:
        // Starts at 1, unlike the product counters, so a fresh record written unchanged already
        // holds one play, and one increment makes it 2.
        std::int32_t PlayCount = 1;
        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("PlayCount", self.PlayCount);
        }
    };

    VersionRecord Versions;
    PurchaseRecord Purchases;
    GamePlayRecord GamePlay;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Versions", self.Versions);
        v("Purchases", self.Purchases);
        v("GamePlay", self.GamePlay);
    }
};

}  // namespace VeldmarkStudio::Brannock
