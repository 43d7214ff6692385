# UI atlases: the small interface pictures baked by Assets.cmake are also packed into atlas
# pages (${CMAKE_BINARY_DIR}/assets/atlas/: group_N.png and atlas.json, the place of each
# picture under its asset path), so the pictures of a screen share a texture and are drawn
# in one batch. The single files stay in the baked tree: the texture library takes a picture
# from its page when the manifest lists it, and from its own file otherwise (a tree without
# the atlas, the web for now).
#
# Left out: the screen-sized pictures (backgrounds and panels, each its own texture anyway),
# the loading screen's (its first frame should decode no more than it shows), art drawn
# through texture coordinates of its own (the bar's tiled pattern, the promotion clip's frame
# sheet, the page's paper) and the pens' large gift pictures (one shown at a time).
add_executable(vindrel_atlas_packer ${PROJECT_SOURCE_DIR}/tools/atlas_packer/atlas_packer.cpp)
target_link_libraries(vindrel_atlas_packer PRIVATE vindrel_thirdparty vindrel_warnings)

set(vindrel_atlas_left_out
  ui/background.svg ui/loading_bg.svg ui/panel.svg ui/stage_list_panel.svg ui/collection_panel.svg
  ui/title_telop.svg ui/title_telop_jp.svg ui/loading_bar_frame.svg ui/loading_bar_pattern.svg
  ui/promo_gleamwick.svg ui/page_back.svg ui/picture_missing.svg ui/room/room.svg)
file(GLOB vindrel_atlas_ui CONFIGURE_DEPENDS RELATIVE ${VINDREL_ASSETS_SOURCE_DIR}
  ${VINDREL_ASSETS_SOURCE_DIR}/ui/*.svg ${VINDREL_ASSETS_SOURCE_DIR}/pens/*_worn.svg
  ${VINDREL_ASSETS_SOURCE_DIR}/pens/*_icon.svg)
file(GLOB vindrel_atlas_room CONFIGURE_DEPENDS RELATIVE ${VINDREL_ASSETS_SOURCE_DIR}
  ${VINDREL_ASSETS_SOURCE_DIR}/ui/room/*.svg)
set(vindrel_atlas_args)
set(vindrel_atlas_inputs)
foreach(group ui room)
  list(SORT vindrel_atlas_${group})
  list(REMOVE_ITEM vindrel_atlas_${group} ${vindrel_atlas_left_out})
  list(APPEND vindrel_atlas_args --group ${group})
  foreach(svg IN LISTS vindrel_atlas_${group})
    string(REGEX REPLACE "\\.svg$" ".png" png ${svg})
    list(APPEND vindrel_atlas_args ${png})
    list(APPEND vindrel_atlas_inputs ${VINDREL_ASSETS_OUTPUT_DIR}/${png})
  endforeach()
endforeach()

set(vindrel_atlas_manifest ${VINDREL_ASSETS_OUTPUT_DIR}/atlas/atlas.json)
add_custom_command(
  OUTPUT ${vindrel_atlas_manifest}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VINDREL_ASSETS_OUTPUT_DIR}/atlas
  COMMAND vindrel_atlas_packer --root ${VINDREL_ASSETS_OUTPUT_DIR} --out ${VINDREL_ASSETS_OUTPUT_DIR}/atlas
          ${vindrel_atlas_args}
  DEPENDS vindrel_atlas_packer ${vindrel_atlas_inputs}
  COMMENT "Packing the UI atlases"
  VERBATIM)
add_custom_target(vindrel_atlases ALL DEPENDS ${vindrel_atlas_manifest})

# Each day's pictures (its before and after pictures, its layers' sprites and the patches under
# them) get a page of their own in stages/NNN/atlas/, so a day draws from one texture. Unlike
# the UI's, a day's page is held only while some of its pictures are (the texture library
# counts them), so days no longer near go with their page. The eraser's reveal is read as a
# bitmap, never drawn from a page, and stays a file of its own.
foreach(rel IN LISTS vindrel_stage_jsons)
  get_filename_component(stage_dir ${rel} DIRECTORY)
  get_filename_component(folder ${stage_dir} NAME)
  set(stage_out ${VINDREL_ASSETS_OUTPUT_DIR}/${stage_dir})
  if(NOT folder MATCHES "^[0-9][0-9][0-9]+$" OR NOT EXISTS ${VINDREL_ASSETS_SOURCE_DIR}/${stage_dir}/before.svg
     OR NOT EXISTS ${VINDREL_ASSETS_SOURCE_DIR}/${stage_dir}/after.svg)
    continue()
  endif()
  set(manifest ${stage_out}/atlas/atlas.json)
  add_custom_command(
    OUTPUT ${manifest}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage_out}/atlas
    COMMAND vindrel_atlas_packer --root ${VINDREL_ASSETS_OUTPUT_DIR} --out ${stage_out}/atlas
            --group day ${stage_dir}/before.png ${stage_dir}/after.png --folder ${stage_dir}/layers
    DEPENDS vindrel_atlas_packer ${stage_out}/before.png ${stage_out}/after.png ${stage_out}/layers.stamp
    COMMENT "Packing the pictures of ${stage_dir}"
    VERBATIM)
  list(APPEND vindrel_stage_atlases ${manifest})
endforeach()
add_custom_target(vindrel_stage_atlases ALL DEPENDS ${vindrel_stage_atlases})
