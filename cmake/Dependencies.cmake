# Third-party libraries, all from Debian's packages. fmt is Debian's library natively and
# header-only under emscripten, which cannot link it (header-only compiles all of fmt into
# every file that formats, so native builds avoid it).
add_library(vindrel_thirdparty INTERFACE)
if(EMSCRIPTEN)
  # No locale-dependent formatting is used: without the thousands separator fmt needs no
  # std::locale, which would bring the C++ locale machinery into the module.
  target_compile_definitions(vindrel_thirdparty INTERFACE FMT_HEADER_ONLY=1 FMT_STATIC_THOUSANDS_SEPARATOR=1)
else()
  find_package(fmt REQUIRED)
  target_link_libraries(vindrel_thirdparty INTERFACE fmt::fmt)
endif()
if(EMSCRIPTEN)
  # Emscripten sees only a build-local folder holding the header-only libraries, never all
  # of /usr/include (its own libc and libc++ must win).
  set(web_include ${CMAKE_BINARY_DIR}/web-include)
  foreach(dir nlohmann fmt stb)
    if(NOT EXISTS ${web_include}/${dir})
      file(COPY /usr/include/${dir} DESTINATION ${web_include})
    endif()
  endforeach()
  target_include_directories(vindrel_thirdparty SYSTEM INTERFACE ${web_include} ${web_include}/stb)
else()
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  target_include_directories(vindrel_thirdparty SYSTEM INTERFACE /usr/include/stb)
  target_link_libraries(vindrel_thirdparty INTERFACE nlohmann_json::nlohmann_json Threads::Threads)

  find_package(SQLite3 REQUIRED)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
  if(VINDREL_DESKTOP)
    find_package(SDL2 REQUIRED)
  endif()
  if(VINDREL_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(VINDREL_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
