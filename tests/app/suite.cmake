# The executable itself: help, and a short headless run that quits cleanly.
add_test(NAME app.help COMMAND idleshop --help)
add_test(NAME app.headless_run COMMAND idleshop --headless --frames 30 --seed 7 --data-dir ${CMAKE_BINARY_DIR}/app-test-data)
add_test(NAME app.bad_option COMMAND idleshop --no-such-option)
set_tests_properties(app.bad_option PROPERTIES WILL_FAIL TRUE)
add_test(NAME app.quit_save_on_signal
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/quit_save_on_signal.sh $<TARGET_FILE:idleshop> ${CMAKE_BINARY_DIR}/app-signal-data)
