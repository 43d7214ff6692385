# Bakes the animated layers of one stage (cmake -P; see Assets.cmake and assets/stages/README.md).
#   -DSTAGE_DIR=<assets/stages/NNN> -DOUT_DIR=<baked stages/NNN> -DRSVG=<rsvg-convert> -DSTAMP=<file>
# Each layer is a group of the picture's SVG, named by its id in stage.json's "layers". Its
# sprite is the group alone without its parts (they are sprites of their own), cut to the
# layer's rect; a top-level layer also gets the patch it is drawn over: the picture without the
# group, cut to the same rect, so the moving sprite never shows a still copy of itself.
# Problems are warnings: the game logs a missing sprite and plays without that layer.

set(layers_dir ${OUT_DIR}/layers)
file(REMOVE_RECURSE ${layers_dir})  # no sprite of a layer taken out survives
file(READ ${STAGE_DIR}/stage.json record)
string(JSON layers ERROR_VARIABLE no_layers GET "${record}" layers)

# Bakes `layer` (a JSON object) of `picture` and its parts; `top` when it is a picture's own.
function(bake_layer picture layer top)
  string(JSON id ERROR_VARIABLE bad GET "${layer}" id)
  if(bad OR NOT id MATCHES "^[a-z0-9]([a-z0-9-]*[a-z0-9])?$")
    message(WARNING "${STAGE_DIR}/stage.json: a ${picture} layer without a usable id; not baked")
    return()
  endif()
  foreach(i 0 1 2 3)
    string(JSON v${i} ERROR_VARIABLE bad GET "${layer}" rect ${i})
    if(bad OR NOT v${i} MATCHES "^[0-9]+$")
      message(WARNING "${STAGE_DIR}/stage.json: ${picture} layer ${id}: rect must be four whole numbers; not baked")
      return()
    endif()
  endforeach()
  set(crop --page-width=${v2} --page-height=${v3} --left=-${v0} --top=-${v1} -w 1000 -h 1000)
  set(svg ${STAGE_DIR}/${picture}.svg)

  set(hidden "")
  string(JSON part_count ERROR_VARIABLE no_parts LENGTH "${layer}" parts)
  if(no_parts)
    set(part_count 0)
  endif()
  if(part_count GREATER 0)
    math(EXPR last "${part_count} - 1")
    foreach(p RANGE ${last})
      string(JSON part GET "${layer}" parts ${p})
      string(JSON part_id ERROR_VARIABLE bad GET "${part}" id)
      if(NOT bad AND part_id MATCHES "^[a-z0-9]([a-z0-9-]*[a-z0-9])?$")
        string(APPEND hidden "#${part_id}, #${part_id} * { visibility: hidden }\n")
      endif()
      bake_layer(${picture} "${part}" FALSE)
    endforeach()
  endif()

  set(css ${layers_dir}/${picture}_${id}.css)
  file(WRITE ${css} "* { visibility: hidden }\n"
                    "defs, defs *, clipPath, clipPath *, mask, mask * { visibility: visible }\n"
                    "#${id}, #${id} * { visibility: visible }\n${hidden}")
  execute_process(COMMAND ${RSVG} -s ${css} ${crop} -f png -o ${layers_dir}/${picture}_${id}.png ${svg}
                  RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(WARNING "${svg}: layer ${id} not baked: ${why}")
  endif()
  if(top)
    set(css ${layers_dir}/${picture}_${id}_under.css)
    file(WRITE ${css} "#${id} { display: none }\n")
    execute_process(COMMAND ${RSVG} -s ${css} ${crop} -f png -o ${layers_dir}/${picture}_${id}_under.png ${svg}
                    RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
      message(WARNING "${svg}: the patch under layer ${id} not baked: ${why}")
    endif()
  endif()
  file(REMOVE ${layers_dir}/${picture}_${id}.css ${layers_dir}/${picture}_${id}_under.css)
endfunction()

if(NOT no_layers)
  file(MAKE_DIRECTORY ${layers_dir})
  foreach(picture before after)
    string(JSON count ERROR_VARIABLE none LENGTH "${layers}" ${picture})
    if(none OR count EQUAL 0)
      continue()
    endif()
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON layer GET "${layers}" ${picture} ${i})
      bake_layer(${picture} "${layer}" TRUE)
    endforeach()
  endforeach()
endif()
file(TOUCH ${STAMP})
