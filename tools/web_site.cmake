# The web site: build/web/site/ holds index.html, the page script, vindrel.js/.wasm, the
# preloaded package vindrel.data (settings, UI art, the font atlas, every stage.json) and the
# stage pictures as separate files, which the game fetches in the background (nearest days
# first), so the first day never waits for the other days' pictures.
#
# The font atlas is baked by a host tool (tools/font_baker) in a native build tree:
# VINDREL_WEB_HOST_FONTS names its assets/fonts folder (tools/web_build.sh prepares it).
set(VINDREL_WEB_HOST_FONTS ${PROJECT_SOURCE_DIR}/build/web-host/assets/fonts CACHE PATH
    "assets/fonts of a native build tree (the baked font atlas)")
set(web_site ${CMAKE_BINARY_DIR}/site)
set(web_core ${CMAKE_BINARY_DIR}/web-core)
set(web_stamp ${CMAKE_BINARY_DIR}/web-core.stamp)

# Always runs; the script rewrites only changed files and touches the stamp only then, so the
# link below is redone only when the preloaded package changed.
add_custom_target(vindrel_web_stage
  COMMAND ${PROJECT_SOURCE_DIR}/tools/web_stage.sh ${VINDREL_ASSETS_OUTPUT_DIR} ${VINDREL_WEB_HOST_FONTS}
          ${PROJECT_SOURCE_DIR}/web ${web_core} ${web_site} ${web_stamp}
  BYPRODUCTS ${web_stamp}
  COMMENT "Staging the web site's data"
  VERBATIM)
add_dependencies(vindrel_web_stage vindrel_assets)

set_target_properties(vindrel_web PROPERTIES OUTPUT_NAME vindrel RUNTIME_OUTPUT_DIRECTORY ${web_site}
                      LINK_DEPENDS ${web_stamp})
add_dependencies(vindrel_web vindrel_web_stage)
target_link_options(vindrel_web PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc
  -sINITIAL_MEMORY=33554432
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--preload-file ${web_core}@/assets")
