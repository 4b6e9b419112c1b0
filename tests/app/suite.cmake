# The executable itself: help, and a short headless run that quits cleanly.
add_test(NAME app.help COMMAND idleshop --help)
add_test(NAME app.headless_run COMMAND idleshop --headless --frames 30 --seed 7 --data-dir ${CMAKE_BINARY_DIR}/app-test-data)
add_test(NAME app.bad_option COMMAND idleshop --no-such-option)
set_tests_properties(app.bad_option PROPERTIES WILL_FAIL TRUE)
add_test(NAME app.quit_save_on_signal
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/quit_save_on_signal.sh $<TARGET_FILE:idleshop> ${CMAKE_BINARY_DIR}/app-signals)

# The command line: its unit tests link the app library.
target_link_libraries(tests_app PRIVATE idleshop_app)

# A quit save that cannot land: one error line and a failing exit status.
add_test(NAME app.quit_save_failure
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/quit_save_failure.sh $<TARGET_FILE:idleshop> ${CMAKE_BINARY_DIR}/app-quit-failure)
# Saves under kills, and as process 1 of a PID namespace after an earlier process 1's temporaries.
add_test(NAME app.saves_under_kills
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/saves_under_kills.sh $<TARGET_FILE:idleshop> ${CMAKE_BINARY_DIR}/app-kills kills)
add_test(NAME app.saves_in_pid_namespace
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/saves_under_kills.sh $<TARGET_FILE:idleshop>
                 ${CMAKE_BINARY_DIR}/app-pid-namespace pid-namespace)
set_tests_properties(app.saves_in_pid_namespace PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
set_tests_properties(app.saves_under_kills PROPERTIES TIMEOUT 180)

# --play on the real game: "Kit Sample" plays on a restored save, which keeps its level; an unknown scene fails.
add_test(NAME app.play_scene
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/play_scene.sh $<TARGET_FILE:idleshop> ${CMAKE_SOURCE_DIR}/content
                 ${CMAKE_BINARY_DIR}/app-play-scene)

# A screenshot that cannot be written whole (a full disk): one error line and exit status 1.
add_test(NAME app.screenshot_write_failure
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/screenshot_write_failure.sh $<TARGET_FILE:idleshop>
                 ${CMAKE_BINARY_DIR}/app-screenshot-failure)

# The data folder at start-up: a second game on a folder in use is refused and touches nothing; a folder that
# cannot take a save and a save file that cannot be read stop the game before it starts, leaving the save whole.
add_test(NAME app.second_game
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/second_game.sh $<TARGET_FILE:idleshop> ${CMAKE_BINARY_DIR}/app-second-game)
set_tests_properties(app.second_game PROPERTIES TIMEOUT 180)
add_test(NAME app.data_folder
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/data_folder.sh $<TARGET_FILE:idleshop> ${CMAKE_BINARY_DIR}/app-data-folder)
set_tests_properties(app.data_folder PROPERTIES TIMEOUT 180)
add_test(NAME app.unreadable_save
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/unreadable_save.sh $<TARGET_FILE:idleshop>
                 ${CMAKE_BINARY_DIR}/app-unreadable-save)
set_tests_properties(app.unreadable_save PROPERTIES SKIP_RETURN_CODE 77)
