# Voice clips (glyph names, glyph sounds, congratulations) spoken by espeak-ng and shaped by sox
# at build time, straight into the assembled asset tree. traceling_assets copies assets/ over
# that tree without deleting anything, and nothing under assets/ has the clips' names, so the
# order of the two targets does not matter; traceling_assets depends on the voices so that
# everything that needs the assets gets them.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(TRACELING_ESPEAK_NG espeak-ng)
find_program(TRACELING_SOX sox)
if(NOT TRACELING_ESPEAK_NG OR NOT TRACELING_SOX)
  message(FATAL_ERROR
    "The voice clips need espeak-ng and sox, and at least one is missing "
    "(espeak-ng: ${TRACELING_ESPEAK_NG}, sox: ${TRACELING_SOX}). Run scripts/setup to install them.")
endif()

set(VOICES_SCRIPT ${CMAKE_SOURCE_DIR}/tools/voices/make_voices.py)
set(VOICES_TEXTS ${CMAKE_SOURCE_DIR}/tools/voices/voice_texts.csv)
set(VOICES_OUT ${CMAKE_BINARY_DIR}/assets/Audio)
set(VOICES_STATE ${CMAKE_BINARY_DIR}/voices)
set(VOICES_STAMP ${VOICES_STATE}/voices.stamp)
# The glyph lists say which glyph clips must exist.
file(GLOB VOICES_LISTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/Localization/ABC*.csv
  ${CMAKE_SOURCE_DIR}/assets/Localization/123*.csv
  ${CMAKE_SOURCE_DIR}/assets/Localization/SIGNS*.csv)

# One clip per language stands in for the folder, so that a deleted Audio folder is made again.
file(STRINGS ${VOICES_TEXTS} VOICES_HEADER LIMIT_COUNT 1)
string(REPLACE "," ";" VOICES_LANGS "${VOICES_HEADER}")
list(REMOVE_AT VOICES_LANGS 0)
set(VOICES_SENTINELS)
foreach(lang ${VOICES_LANGS})
  list(APPEND VOICES_SENTINELS ${VOICES_OUT}/${lang}/CONGRAT_STARS_0.wav)
endforeach()

# At most 4 processes: the machine the build runs on is shared.
cmake_host_system_information(RESULT VOICES_CORES QUERY NUMBER_OF_LOGICAL_CORES)
if(VOICES_CORES GREATER 4)
  set(VOICES_CORES 4)
endif()

add_custom_command(
  OUTPUT ${VOICES_STAMP} ${VOICES_SENTINELS}
  COMMAND ${Python3_EXECUTABLE} ${VOICES_SCRIPT}
          --texts ${VOICES_TEXTS}
          --lists ${CMAKE_SOURCE_DIR}/assets/Localization
          --out ${VOICES_OUT}
          --state ${VOICES_STATE}
          --stamp ${VOICES_STAMP}
          --espeak ${TRACELING_ESPEAK_NG}
          --sox ${TRACELING_SOX}
          --jobs ${VOICES_CORES}
  COMMAND ${CMAKE_COMMAND} -E touch ${VOICES_SENTINELS}
  DEPENDS ${VOICES_SCRIPT} ${VOICES_TEXTS} ${VOICES_LISTS}
  COMMENT "Speaking the voice clips"
  VERBATIM)
add_custom_target(traceling_voices DEPENDS ${VOICES_STAMP})
add_dependencies(traceling_assets traceling_voices)
