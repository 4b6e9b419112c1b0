# The window layer: its unit tests link the app library (drawing tests use a hidden GL context, SDL's
# offscreen driver when there is no display); the end-to-end test runs a level in a window under Xvfb and
# checks the screenshot's pixels.
target_link_libraries(tests_window PRIVATE idleshop_app)

find_package(PkgConfig REQUIRED)
pkg_check_modules(STB_CHECK REQUIRED IMPORTED_TARGET stb)
add_executable(check_screenshot ${CMAKE_CURRENT_LIST_DIR}/programs/check_screenshot.cpp)
target_link_libraries(check_screenshot PRIVATE PkgConfig::STB_CHECK)
add_executable(window_test_level ${CMAKE_CURRENT_LIST_DIR}/programs/test_level_main.cpp)
target_link_libraries(window_test_level PRIVATE idleshop_app)

add_test(NAME window.test_level_screenshot
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:window_test_level>
                 $<TARGET_FILE:check_screenshot> ${CMAKE_BINARY_DIR}/window-test-level 180
                 --ground "#6BAD54" --customer "#4073E6" --label)
set_tests_properties(window.test_level_screenshot PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
