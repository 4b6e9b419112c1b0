# The executable itself: help, and a short headless run that quits cleanly.
add_test(NAME app.help COMMAND idleshop --help)
add_test(NAME app.headless_run COMMAND idleshop --headless --frames 30 --seed 7 --data-dir ${CMAKE_BINARY_DIR}/app-test-data)
add_test(NAME app.bad_option COMMAND idleshop --no-such-option)
set_tests_properties(app.bad_option PROPERTIES WILL_FAIL TRUE)
