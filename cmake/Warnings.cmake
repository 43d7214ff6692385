# vindrel_warnings: the warning set every project target compiles with.
add_library(vindrel_warnings INTERFACE)
target_compile_options(vindrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
  -Wno-missing-field-initializers)  # -Wshadow=local is GCC's; emscripten's clang lacks it
if(VINDREL_WERROR)
  target_compile_options(vindrel_warnings INTERFACE -Werror)
endif()
