# The web site: build/web/site/ holds the page (index.html with its script inlined), the service
# worker, the manifest and icons, the module's script, the module and the preloaded package
# (settings, the first screen's art, the font's outlines, every stage.json) under
# content-hashed names, and every other picture as a file of its own, which the game fetches
# once it runs (the current day's first, then the rest of the art, then the other days nearest
# first), so the first day waits for nothing else. Text and wasm files have precompressed
# .br and .gz siblings (tools/web_publish.mjs), which tools/web_serve.mjs sends by Accept-Encoding.
#
# The font atlas and the sounds are baked by host tools (tools/font_baker, tools/sound_baker)
# in a native build tree: VINDREL_WEB_HOST_FONTS and VINDREL_WEB_HOST_SOUNDS name its
# assets/fonts and assets/sounds folders (tools/web_build.sh prepares them). The sounds are
# separate files too, fetched once the game's first frame is up.
set(VINDREL_WEB_HOST_FONTS ${PROJECT_SOURCE_DIR}/build/web-host/assets/fonts CACHE PATH
    "assets/fonts of a native build tree (the baked font atlas)")
set(VINDREL_WEB_HOST_SOUNDS ${PROJECT_SOURCE_DIR}/build/web-host/assets/sounds CACHE PATH
    "assets/sounds of a native build tree (the baked sounds)")
set(web_site ${CMAKE_BINARY_DIR}/site)
set(web_link ${CMAKE_BINARY_DIR}/link)
set(web_core ${CMAKE_BINARY_DIR}/web-core)
set(web_stamp ${CMAKE_BINARY_DIR}/web-core.stamp)
set(web_icons ${CMAKE_BINARY_DIR}/web-icons)
set(web_page ${PROJECT_SOURCE_DIR}/web)

# Always runs; the script rewrites only changed files and touches the stamp only then, so the
# link below is redone only when the preloaded package changed.
add_custom_target(vindrel_web_stage
  COMMAND ${PROJECT_SOURCE_DIR}/tools/web_stage.sh ${VINDREL_ASSETS_OUTPUT_DIR} ${VINDREL_WEB_HOST_FONTS}
          ${web_page}/first_screen.txt ${web_core} ${web_site} ${web_stamp} ${VINDREL_WEB_HOST_SOUNDS}
  BYPRODUCTS ${web_stamp}
  COMMENT "Staging the web site's data"
  VERBATIM)
add_dependencies(vindrel_web_stage vindrel_assets)

# The icons browsers ask for, baked from our art: the manifest's 192 and 512 (the 512 also
# maskable: its drawing keeps inside the safe circle), the home-screen icon of iOS (180) and
# the favicon (SVG, and 32 px PNG for browsers without SVG favicons).
set(web_icon_outputs)
foreach(icon "icon.svg;192;icon-192.png" "icon.svg;512;icon-512.png" "icon.svg;180;apple-touch-icon.png"
             "favicon.svg;32;icon-32.png")
  list(GET icon 0 source)
  list(GET icon 1 size)
  list(GET icon 2 name)
  add_custom_command(
    OUTPUT ${web_icons}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_icons}
    COMMAND ${VINDREL_RSVG_CONVERT} -w ${size} -h ${size} -f png -o ${web_icons}/${name} ${web_page}/${source}
    DEPENDS ${web_page}/${source}
    COMMENT "Baking the web icon ${name}"
    VERBATIM)
  list(APPEND web_icon_outputs ${web_icons}/${name})
endforeach()
add_custom_command(
  OUTPUT ${web_icons}/favicon.svg
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page}/favicon.svg ${web_icons}/favicon.svg
  DEPENDS ${web_page}/favicon.svg
  VERBATIM)
add_custom_target(vindrel_web_icons DEPENDS ${web_icon_outputs} ${web_icons}/favicon.svg)

set_target_properties(vindrel_web PROPERTIES OUTPUT_NAME vindrel RUNTIME_OUTPUT_DIRECTORY ${web_link}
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

# Always runs after the link: hashed names, the page, the worker, precompressed siblings
# (each redone only when its input changed).
find_program(VINDREL_NODE node REQUIRED)
add_custom_target(vindrel_web_site ALL
  COMMAND ${VINDREL_NODE} ${PROJECT_SOURCE_DIR}/tools/web_publish.mjs ${web_link} ${web_page} ${web_icons} ${web_site}
  DEPENDS vindrel_web vindrel_web_icons
  COMMENT "Publishing the web site"
  VERBATIM)
