#include <iostream>

#include "game_app.h"

int main(int argc, char** argv) { return Brannock::App::Main(argc, argv, std::cout, std::cerr); }
