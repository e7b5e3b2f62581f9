# The screens' music (short loops, Ogg Vorbis) made by sox at build time into the assembled
# asset tree.
include(${CMAKE_CURRENT_LIST_DIR}/sox_sounds.cmake)

traceling_sox_sounds(traceling_music ${CMAKE_SOURCE_DIR}/tools/music/make_music.sh
  ${CMAKE_BINARY_DIR}/assets/Audio/Music "the music" EXTENSION ogg menu exercise)
