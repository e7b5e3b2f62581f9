# Sound effects (drawing, finish, stroke end, checkpoints, faults, clicks, the mini-games' pops,
# boings and bonks) made by sox at build time into the assembled asset tree, next to the voice
# clips.
include(${CMAKE_CURRENT_LIST_DIR}/sox_sounds.cmake)

traceling_sox_sounds(traceling_effects ${CMAKE_SOURCE_DIR}/tools/effects/make_effects.sh
  ${CMAKE_BINARY_DIR}/assets/Audio/Effects "the sound effects"
  draw_loop finish stroke_end checkpoint fail off click pop boing bonk appear
  star_1 star_2 star_3 star_4 star_5 star_6 star_7 level_up game_won)
