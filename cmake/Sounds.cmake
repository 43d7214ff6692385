# Sound bake: the game's sounds are synthesised at build time by our generator
# (tools/sound_baker: additive instruments and filtered noise, no recorded material) and
# written as Ogg Vorbis under ${CMAKE_BINARY_DIR}/assets/sounds/ with a manifest, sounds.json.
# The generator checks every waveform (level, length, clean ends, the loop's seam) and fails
# the build on a bad one. Re-baked when the generator's source changes. A host tool: the web
# build takes the sounds from a native build tree, as it takes the font atlas.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)  # Debian's libvorbis-dev

set(sound_src ${PROJECT_SOURCE_DIR}/tools/sound_baker)
add_executable(vindrel_sound_baker ${sound_src}/sound_baker.cpp ${sound_src}/sounds.cpp ${sound_src}/synth.cpp)
target_link_libraries(vindrel_sound_baker PRIVATE vindrel_thirdparty vindrel_warnings PkgConfig::VORBISENC)
set_target_properties(vindrel_sound_baker PROPERTIES UNITY_BUILD OFF)

set(VINDREL_SOUNDS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/assets/sounds)
set(sound_names tap coin miss success page gift purchase bgm)
set(sound_outputs ${VINDREL_SOUNDS_OUTPUT_DIR}/sounds.json)
foreach(name IN LISTS sound_names)
  list(APPEND sound_outputs ${VINDREL_SOUNDS_OUTPUT_DIR}/${name}.ogg)
endforeach()
add_custom_command(
  OUTPUT ${sound_outputs}
  COMMAND vindrel_sound_baker --out ${VINDREL_SOUNDS_OUTPUT_DIR}
  DEPENDS vindrel_sound_baker
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
add_custom_target(vindrel_sounds ALL DEPENDS ${sound_outputs})
