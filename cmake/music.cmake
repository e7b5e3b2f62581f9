# The screens' music (short loops) made by sox at build time into the assembled asset tree.

find_program(TRACELING_SOX sox)
if(NOT TRACELING_SOX)
  message(FATAL_ERROR "The music needs sox, which is missing. Run scripts/setup to install it.")
endif()

set(MUSIC_SCRIPT ${CMAKE_SOURCE_DIR}/tools/music/make_music.sh)
set(MUSIC_OUT ${CMAKE_BINARY_DIR}/assets/Audio/Music)
set(MUSIC_FILES ${MUSIC_OUT}/menu.wav ${MUSIC_OUT}/exercise.wav)

add_custom_command(
  OUTPUT ${MUSIC_FILES}
  COMMAND bash ${MUSIC_SCRIPT} ${TRACELING_SOX} ${MUSIC_OUT}
  DEPENDS ${MUSIC_SCRIPT}
  COMMENT "Making the music"
  VERBATIM)
add_custom_target(traceling_music DEPENDS ${MUSIC_FILES})
add_dependencies(traceling_assets traceling_music)
