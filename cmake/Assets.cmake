# Content bake: every SVG under assets/ becomes a PNG at the same relative path under
# ${CMAKE_BINARY_DIR}/assets/, stage.json files are copied beside them, and
# assets/stages/index.json lists the stage ids found. The output is plain files, so the
# desktop, headless and web builds all read the same tree.
#
# Stage pictures (assets/stages/NNN/*.svg) are baked at 1000x1000; UI art at the size
# its SVG declares. The animated layers a stage.json names are cut from its pictures by
# BakeLayers.cmake into stages/NNN/layers/. Each stage's after picture is also baked small (thumb.png), at the size
# the stage list draws it (VINDREL_STAGE_THUMB_SIZE, the list's THUMBNAIL_SIZE). Each file is its own build rule, so only changed sources re-bake.
# Folders and files are globbed at configure time (CONFIGURE_DEPENDS re-checks the glob
# on every build), so adding a stage needs no CMake edit.

set(VINDREL_ASSETS_SOURCE_DIR ${PROJECT_SOURCE_DIR}/assets)
set(VINDREL_ASSETS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/assets)
set(VINDREL_STAGE_PICTURE_SIZE 1000)
set(VINDREL_STAGE_THUMB_SIZE 220)

find_program(VINDREL_RSVG_CONVERT rsvg-convert)
if(NOT VINDREL_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install Debian's librsvg2-bin to bake the game art")
endif()

file(GLOB_RECURSE vindrel_svg_files CONFIGURE_DEPENDS RELATIVE ${VINDREL_ASSETS_SOURCE_DIR}
  ${VINDREL_ASSETS_SOURCE_DIR}/*.svg)
file(GLOB vindrel_stage_jsons CONFIGURE_DEPENDS RELATIVE ${VINDREL_ASSETS_SOURCE_DIR}
  ${VINDREL_ASSETS_SOURCE_DIR}/stages/*/stage.json)

set(vindrel_asset_outputs)

# Copies assets/<rel> unchanged into the baked tree.
macro(vindrel_copy_asset rel)
  set(out ${VINDREL_ASSETS_OUTPUT_DIR}/${rel})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VINDREL_ASSETS_SOURCE_DIR}/${rel} ${out}
    DEPENDS ${VINDREL_ASSETS_SOURCE_DIR}/${rel}
    COMMENT "Copying ${rel}"
    VERBATIM)
  list(APPEND vindrel_asset_outputs ${out})
endmacro()

foreach(rel IN LISTS vindrel_svg_files)
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(out ${VINDREL_ASSETS_OUTPUT_DIR}/${rel_png})
  get_filename_component(out_dir ${out} DIRECTORY)
  set(size_args)
  if(rel MATCHES "^stages/")
    set(size_args -w ${VINDREL_STAGE_PICTURE_SIZE} -h ${VINDREL_STAGE_PICTURE_SIZE})
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${VINDREL_RSVG_CONVERT} ${size_args} -f png -o ${out} ${VINDREL_ASSETS_SOURCE_DIR}/${rel}
    DEPENDS ${VINDREL_ASSETS_SOURCE_DIR}/${rel}
    COMMENT "Baking ${rel}"
    VERBATIM)
  list(APPEND vindrel_asset_outputs ${out})
  if(rel MATCHES "^stages/[^/]+/after\\.svg$")
    set(thumb ${out_dir}/thumb.png)
    add_custom_command(
      OUTPUT ${thumb}
      COMMAND ${VINDREL_RSVG_CONVERT} -w ${VINDREL_STAGE_THUMB_SIZE} -h ${VINDREL_STAGE_THUMB_SIZE} -f png
              -o ${thumb} ${VINDREL_ASSETS_SOURCE_DIR}/${rel}
      DEPENDS ${VINDREL_ASSETS_SOURCE_DIR}/${rel} ${out}
      COMMENT "Baking the thumbnail of ${rel}"
      VERBATIM)
    list(APPEND vindrel_asset_outputs ${thumb})
  endif()
endforeach()

# The screen-sized pictures are baked at half size too (half/<path>), for windows that draw the
# design canvas at half its size or less: the texture library reads those from it (the pixels
# they are shown with, a quarter of the bytes to decode and upload).
set(vindrel_half_size_art ui/background.svg ui/loading_bg.svg ui/stage_list_panel.svg
  ui/collection_panel.svg ui/room/room.svg)
foreach(rel IN LISTS vindrel_half_size_art)
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(out ${VINDREL_ASSETS_OUTPUT_DIR}/half/${rel_png})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${VINDREL_RSVG_CONVERT} -z 0.5 -f png -o ${out} ${VINDREL_ASSETS_SOURCE_DIR}/${rel}
    DEPENDS ${VINDREL_ASSETS_SOURCE_DIR}/${rel}
    COMMENT "Baking ${rel} at half size"
    VERBATIM)
  list(APPEND vindrel_asset_outputs ${out})
endforeach()

set(vindrel_stage_ids)
foreach(rel IN LISTS vindrel_stage_jsons)
  get_filename_component(stage_dir ${rel} DIRECTORY)
  get_filename_component(folder ${stage_dir} NAME)
  if(NOT folder MATCHES "^[0-9][0-9][0-9]+$")
    message(WARNING "assets/${rel}: stage folder '${folder}' is not a stage id of at least three digits; skipped")
    continue()
  endif()
  string(REGEX REPLACE "^0+([0-9])" "\\1" id ${folder})
  list(APPEND vindrel_stage_ids ${id})
  vindrel_copy_asset(${rel})
  set(stage_out ${VINDREL_ASSETS_OUTPUT_DIR}/${stage_dir})
  set(stage_src ${VINDREL_ASSETS_SOURCE_DIR}/${stage_dir})
  set(stamp ${stage_out}/layers.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSTAGE_DIR=${stage_src} -DOUT_DIR=${stage_out} -DRSVG=${VINDREL_RSVG_CONVERT}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/BakeLayers.cmake
    DEPENDS ${stage_src}/stage.json ${stage_src}/before.svg ${stage_src}/after.svg
            ${PROJECT_SOURCE_DIR}/cmake/BakeLayers.cmake
    COMMENT "Baking the layers of ${stage_dir}"
    VERBATIM)
  list(APPEND vindrel_asset_outputs ${stamp})
endforeach()

# Settings files of the game and of the SDK side, and the publisher's remote values.
vindrel_copy_asset(settings.json)
vindrel_copy_asset(sdk_settings.json)
vindrel_copy_asset(remote_config.json)

# The index is written at generate time and only rewritten when the id set changes.
list(SORT vindrel_stage_ids COMPARE NATURAL)
list(JOIN vindrel_stage_ids ", " vindrel_stage_id_text)
file(GENERATE OUTPUT ${VINDREL_ASSETS_OUTPUT_DIR}/stages/index.json
  CONTENT "{\"stages\": [${vindrel_stage_id_text}]}\n")

add_custom_target(vindrel_assets ALL DEPENDS ${vindrel_asset_outputs})
