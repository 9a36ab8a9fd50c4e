/*
 * Hands the arguments after the program's name to RunHx9sim, unconverted.
 */
#include <iostream>

#include "sim/hx9sim/hx9sim.h"

int main(int argc, char** argv) {
  return quib::sim::RunHx9sim({argv + 1, argv + argc}, std::cout, std::cerr);
}
