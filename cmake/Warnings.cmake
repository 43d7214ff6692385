# vindrel_warnings: the warning set every project target compiles with.
add_library(vindrel_warnings INTERFACE)
target_compile_options(vindrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(VINDREL_WERROR)
  target_compile_options(vindrel_warnings INTERFACE -Werror)
endif()
