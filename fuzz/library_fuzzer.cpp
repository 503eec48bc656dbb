// SPDX-License-Identifier: MIT
// libFuzzer target over the reader of the three data files. Any fault the
// sanitizers see, any exception other than a DataFileError and any broken
// invariant of CheckLibrary ends the run with the input saved.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string fault = veltrix::fuzzing::CheckLibrary(input);
  if (!fault.empty()) {
    std::fprintf(stderr, "library_fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
