# The browser build (Emscripten): the libraries come from the prefix scripts/web builds from
# Debian's sources, under the target names the native build gets from pkg-config, so the rest
# of the build reads the same for both.

set(TRACELING_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-prefix" CACHE PATH
    "Libraries built for the browser (scripts/web makes it)")
if(NOT EXISTS "${TRACELING_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR
    "No browser libraries in ${TRACELING_WEB_PREFIX}; scripts/web builds them from Debian's sources.")
endif()

function(traceling_web_library name include)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TRACELING_WEB_PREFIX}/include${include}"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

set(web_lib "${TRACELING_WEB_PREFIX}/lib")
traceling_web_library(nlohmann_json::nlohmann_json "")
traceling_web_library(PkgConfig::PUGIXML "" "${web_lib}/libpugixml.a")
traceling_web_library(PkgConfig::SDL2 "/SDL2" "${web_lib}/libSDL2.a")
traceling_web_library(PkgConfig::FREETYPE "/freetype2" "${web_lib}/libfreetype.a")
# WebGL 2 is Emscripten's own; the link options below choose it.
traceling_web_library(PkgConfig::GLES "")

# The text font, from the machine's own package (the toolchain searches only its sysroot).
find_file(ANDIKA_FONT Andika-Regular.ttf
          PATHS /usr/share/fonts/truetype/andika /usr/share/fonts/truetype/andika-sil
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# CMake knows no whole-archive linking for Emscripten; its linker takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Emscripten's clang 14 takes an alias used only inside a generic lambda for unused.
list(APPEND TRACELING_WARNINGS -Wno-unused-local-typedef)

# Readers of outside data throw inside themselves; the browser build must catch that too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page and its test harness call these from JavaScript.
set(TRACELING_WEB_EXPORTS
    _main _traceling_report _traceling_state _traceling_progress _traceling_script_to_page
    _traceling_node_to_page)

# After the executable is declared: link it for the page and package the assets beside it.
function(traceling_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  list(JOIN TRACELING_WEB_EXPORTS "," exports)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/web/page_bridge.cpp)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME app SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -lidbfs.js
    # SDL's audio calls two helpers that only Emscripten's own SDL port would pull in; their
    # names start with "$", which the shell would expand, so they come from a file.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_audio_helpers.json
    "-sEXPORTED_FUNCTIONS=[${exports}]"
    # The data package (a script of its own) fills the file system through these.
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=[\"UTF8ToString\",\"FS_createPath\",\"FS_createDataFile\",\"FS_createPreloadedFile\",\"addRunDependency\",\"removeRunDependency\"]"
    --pre-js ${CMAKE_SOURCE_DIR}/web/storage.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/storage.js)

  # The assembled app as a data package of its own, loaded (with a progress bar) before main.
  set(packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
  if(NOT EXISTS "${packager}")
    set(packager /usr/share/emscripten/tools/file_packager.py)
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_target(traceling_web_data ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page}
    COMMAND ${Python3_EXECUTABLE} ${packager} ${page}/app.data
            --preload ${CMAKE_BINARY_DIR}/assets@/assets --js-output=${page}/app-data.js
            --no-node
    COMMENT "Packaging the assets for the page"
    VERBATIM)
  add_dependencies(traceling_web_data traceling_assets traceling_text_font)
  add_custom_target(traceling_web_files ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/page ${page}
    COMMENT "Copying the page")
  add_dependencies(${target} traceling_web_data traceling_web_files)
endfunction()
