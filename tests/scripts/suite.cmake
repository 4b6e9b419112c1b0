# The root scripts: ./play.sh tells of a missing display before it builds.
add_test(NAME scripts.play_needs_display
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/play_needs_display.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/scripts-play-display)
