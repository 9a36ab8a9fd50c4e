#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

#include "platform/code_page.h"
#include "sim/hx9sim/hx9sim.h"

int wmain(int argc, wchar_t** argv) {
  // A priced order has its own line ends, which text mode would double.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view argument = argv[i];
    arguments.push_back(quib::platform::FromUtf16(std::u16string(argument.begin(), argument.end()),
                                                  quib::platform::kUtf8CodePage));
  }
  return quib::sim::RunHx9sim(arguments, std::cout, std::cerr);
}
