# Sound effects (drawing, finish, stroke end, checkpoints, faults, clicks) made by sox at build
# time into the assembled asset tree, next to the voice clips.

find_program(TRACELING_SOX sox)
if(NOT TRACELING_SOX)
  message(FATAL_ERROR "The sound effects need sox, which is missing. Run scripts/setup to install it.")
endif()

set(EFFECTS_SCRIPT ${CMAKE_SOURCE_DIR}/tools/effects/make_effects.sh)
set(EFFECTS_OUT ${CMAKE_BINARY_DIR}/assets/Audio/Effects)
set(EFFECTS_NAMES draw_loop finish stroke_end checkpoint fail off click)
set(EFFECTS_FILES)
foreach(name ${EFFECTS_NAMES})
  list(APPEND EFFECTS_FILES ${EFFECTS_OUT}/${name}.wav)
endforeach()

add_custom_command(
  OUTPUT ${EFFECTS_FILES}
  COMMAND bash ${EFFECTS_SCRIPT} ${TRACELING_SOX} ${EFFECTS_OUT}
  DEPENDS ${EFFECTS_SCRIPT}
  COMMENT "Making the sound effects"
  VERBATIM)
add_custom_target(traceling_effects DEPENDS ${EFFECTS_FILES})
add_dependencies(traceling_assets traceling_effects)
