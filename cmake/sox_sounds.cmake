# Sounds made by a sox script at build time into the assembled asset tree:
# traceling_sox_sounds(TARGET SCRIPT OUT_DIR WHAT [EXTENSION EXT] NAME...) runs
# `bash SCRIPT SOX OUT_DIR`, which writes OUT_DIR/NAME.EXT (wav unless told) for every NAME, and
# makes the assets depend on them.

find_program(TRACELING_SOX sox)
if(NOT TRACELING_SOX)
  message(FATAL_ERROR "The sounds need sox, which is missing. Run scripts/setup to install it.")
endif()

function(traceling_sox_sounds target script out what)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "EXTENSION" "")
  if(NOT arg_EXTENSION)
    set(arg_EXTENSION wav)
  endif()
  set(files)
  foreach(name ${arg_UNPARSED_ARGUMENTS})
    list(APPEND files ${out}/${name}.${arg_EXTENSION})
  endforeach()
  add_custom_command(
    OUTPUT ${files}
    COMMAND bash ${script} ${TRACELING_SOX} ${out}
    DEPENDS ${script}
    COMMENT "Making ${what}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${files})
  add_dependencies(traceling_assets ${target})
endfunction()
