# Pictures and stroke textures, made at build time straight into the assembled asset tree:
# every assets/Art/<name>.svg becomes assets/Art/<name>.png (rsvg-convert, at the size the SVG
# declares), and tools/art/make_textures.py writes the stroke textures beside them. Nothing
# under assets/ has the PNGs' names, so the copy of assets/ never overwrites them; each PNG
# depends only on its own source, so an edit rebuilds just that picture.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(TRACELING_RSVG_CONVERT rsvg-convert)
if(NOT TRACELING_RSVG_CONVERT OR NOT EXISTS "${TRACELING_RSVG_CONVERT}")
  message(FATAL_ERROR
    "The pictures under assets/Art are rasterized with rsvg-convert, which is missing "
    "(${TRACELING_RSVG_CONVERT}). Run scripts/setup to install it (Debian package librsvg2-bin).")
endif()

set(ART_OUT ${CMAKE_BINARY_DIR}/assets/Art)
set(ART_OUTPUTS)

file(GLOB ART_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Art/*.svg)
foreach(svg ${ART_SVGS})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${ART_OUT}/${stem}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_OUT}
    COMMAND ${TRACELING_RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterizing Art/${stem}"
    VERBATIM)
  list(APPEND ART_OUTPUTS ${png})
endforeach()

# The script names its textures; the list is read again whenever the script changes.
set(ART_TEXTURE_SCRIPT ${CMAKE_SOURCE_DIR}/tools/art/make_textures.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_TEXTURE_SCRIPT})
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${ART_TEXTURE_SCRIPT} --list
  OUTPUT_VARIABLE ART_TEXTURE_NAMES
  RESULT_VARIABLE ART_TEXTURE_LIST_RESULT
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT ART_TEXTURE_LIST_RESULT EQUAL 0 OR ART_TEXTURE_NAMES STREQUAL "")
  message(FATAL_ERROR "${ART_TEXTURE_SCRIPT} --list failed (${ART_TEXTURE_LIST_RESULT})")
endif()
string(REPLACE "\n" ";" ART_TEXTURE_NAMES "${ART_TEXTURE_NAMES}")
set(ART_TEXTURES)
foreach(name ${ART_TEXTURE_NAMES})
  list(APPEND ART_TEXTURES ${ART_OUT}/${name}.png)
endforeach()
add_custom_command(
  OUTPUT ${ART_TEXTURES}
  COMMAND ${Python3_EXECUTABLE} ${ART_TEXTURE_SCRIPT} --out ${ART_OUT}
  DEPENDS ${ART_TEXTURE_SCRIPT}
  COMMENT "Making the stroke textures"
  VERBATIM)
list(APPEND ART_OUTPUTS ${ART_TEXTURES})
foreach(svg ${ART_SVGS})
  get_filename_component(stem ${svg} NAME_WE)
  if(stem IN_LIST ART_TEXTURE_NAMES)
    message(FATAL_ERROR "assets/Art/${stem}.svg has the name of a generated stroke texture")
  endif()
endforeach()

add_custom_target(traceling_art DEPENDS ${ART_OUTPUTS})
add_dependencies(traceling_assets traceling_art)
