#pragma once
namespace VeldmarkStudio::Brannock {

// A swipe's or a roll's direction on screen.
enum class Direction { Left = 0, Right = 1, Up = 2, Down = 3 };

}  // namespace VeldmarkStudio::Brannock
