#pragma once
// Kept for the gun record's fire-speed figure, which nothing reads: it always answers -1.
namespace VeldmarkStudio::Brannock {

class GunSettings;

class FireSpeedCalculator {
public:
    [[nodiscard]] float GetFireSpeed() const { return -1.0f; }
    [[nodiscard]] float GetFireSpeed(const GunSettings&) const { return -1.0f; }
};

}  // namespace VeldmarkStudio::Brannock
