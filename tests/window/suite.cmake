# The window layer: its unit tests link the app library (drawing tests use a hidden GL context, SDL's
# offscreen driver when there is no display); the end-to-end tests run the game in a window under Xvfb
# and check the screenshot's pixels.
target_link_libraries(tests_window PRIVATE idleshop_app)

find_package(PkgConfig REQUIRED)
pkg_check_modules(STB_CHECK REQUIRED IMPORTED_TARGET stb)
add_executable(check_screenshot ${CMAKE_CURRENT_LIST_DIR}/programs/check_screenshot.cpp)
target_link_libraries(check_screenshot PRIVATE PkgConfig::STB_CHECK)
add_executable(window_test_level ${CMAKE_CURRENT_LIST_DIR}/programs/test_level_main.cpp)
target_link_libraries(window_test_level PRIVATE idleshop_app)
add_executable(window_saved_game ${CMAKE_CURRENT_LIST_DIR}/programs/saved_game_main.cpp)
target_link_libraries(window_saved_game PRIVATE game engine)
target_compile_definitions(window_saved_game PRIVATE IDLESHOP_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")

# The game for 180 frames on a fresh data folder: Level 1's ground in the lower half, the money label at the
# top, its customers somewhere. The colours come from the level's materials.
function(material_colour name out)
    file(READ ${CMAKE_SOURCE_DIR}/content/assets/${name}.json json)
    string(JSON r GET "${json}" Fields Color r)
    string(JSON g GET "${json}" Fields Color g)
    string(JSON b GET "${json}" Fields Color b)
    set(${out} "${r},${g},${b}" PARENT_SCOPE)
endfunction()
material_colour(Ground ground_colour)
material_colour(CustomerBody customer_colour)
material_colour(CustomerSelected selected_colour)
add_test(NAME window.game_screenshot
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:idleshop>
                 $<TARGET_FILE:check_screenshot> ${CMAKE_BINARY_DIR}/window-game 180
                 --ground ${ground_colour} --customer ${customer_colour} --label)
set_tests_properties(window.game_screenshot PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)

# A level of the window layer's own, with the game's customers, a floating text and a debug line, checked the
# same way.
add_test(NAME window.test_level_screenshot
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:window_test_level>
                 $<TARGET_FILE:check_screenshot> ${CMAKE_BINARY_DIR}/window-test-level 180
                 --ground "#6BAD54" --customer ${customer_colour} --label)
set_tests_properties(window.test_level_screenshot PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)

# Every level, ten seconds into a saved game that is past the first run, with the upgrade panel open and the
# waves running: the road with a car in its bays just above the panel, the level's shop at the top, customers
# waiting between them, the money label in its pill and the panel's buttons. Headless (frames at a fixed
# rate, drawn through the same GL renderer), so the picture is the same on every run; the regions are in
# percent of the portrait screen from the top left.
function(asset_colour name member out)
    file(READ ${CMAKE_SOURCE_DIR}/content/assets/${name}.json json)
    string(JSON r GET "${json}" Fields ${member} r)
    string(JSON g GET "${json}" Fields ${member} g)
    string(JSON b GET "${json}" Fields ${member} b)
    set(${out} "${r},${g},${b}" PARENT_SCOPE)
endfunction()
material_colour(Road road_colour)
material_colour(CarRed car_red)
material_colour(CarTeal car_teal)
material_colour(CarPurple car_purple)
asset_colour(Upgrade_Cars ImageBackgroundColor button_colour)
foreach(level 1 2 3 4 5)
    if(level EQUAL 1)
        material_colour(ShopWall shop_colour)
    else()
        material_colour(ShopWall${level} shop_colour)
    endif()
    math(EXPR next "${level} + 1")
    set(record [=[{"TotalMoney": 5000, "CurrentMoney": 3000, "SpawnDelay": 2, "SpawnCarsAmount": @next@,
                   "SpawnPeopleAmount": 3, "ParkingLevel": @next@, "CarsLevel": @next@, "ShopLevel": @level@,
                   "CurrentScene": "Level @level@", "OnBoardingDone": true}]=])
    string(CONFIGURE "${record}" record @ONLY)
    add_test(NAME window.level_${level}_screenshot
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh --saved-game $<TARGET_FILE:window_saved_game>
                     "${record}" $<TARGET_FILE:idleshop> $<TARGET_FILE:check_screenshot>
                     ${CMAKE_BINARY_DIR}/window-level-${level} 600
                     --region 0,57,100,75 --colour road ${road_colour} 20%
                     --colour car ${car_red}/${car_teal}/${car_purple} 1%
                     --region 0,8,100,33 --colour shop ${shop_colour} 1%
                     --region 0,35,100,57 --colour customers ${customer_colour} 200
                     --region 25,3,75,12 --light "money label" 2%
                     --region 0,76,100,98 --colour panel ${button_colour} 10%
                     -- --headless)
    set_tests_properties(window.level_${level}_screenshot PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
endforeach()
# The A key in Level 1, on a saved game whose upgrade panel is open. Headless (frames at a fixed rate, so the
# key lands at the same moment on every run), the key tapped at frame 480, once the hint has gone, and both
# shots taken at frame 560, after the presentation's one second. Before it: the overview, the money label at
# the top, the panel's buttons at the bottom and no banner. After it: the close-up with the shop across the
# middle of the screen, no label, no panel buttons, and the banner where the panel was, with its pink ribbon
# and the video upgrade button (a customer behind the banner's dark card can read as a button's blue, hence
# the 2% there). Neither shot shows the formation cubes, which only the scene preview draws (the buttons'
# green badges are below the region looked at).
material_colour(ShopWall shop_wall)
material_colour(ShopRoof shop_roof)
set(banner_ribbon "0.95,0.3,0.55") # Canvas/VideoBanner/Card/Ribbon in Level 1
set(formation_cubes "0.2,0.9,0.3") # the tutorial group's FormationRenderer in Level 1
set(presentation_record [=[{"TotalMoney": 400, "CurrentMoney": 400, "CurrentScene": "Level 1",
                            "OnBoardingDone": true}]=])
set(presentation_game --saved-game $<TARGET_FILE:window_saved_game> "${presentation_record}"
                      $<TARGET_FILE:idleshop> $<TARGET_FILE:check_screenshot>)
add_test(NAME window.presentation_before_key
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh ${presentation_game}
                 ${CMAKE_BINARY_DIR}/window-presentation-before 560
                 --region 25,3,75,12 --light "money label" 2%
                 --region 0,76,100,98 --colour "panel buttons" ${button_colour} 10%
                 --region 10,33,90,50 --no-colour "close-up of the shop" ${shop_wall}/${shop_roof}
                 --region 0,0,100,100 --no-colour "banner ribbon" ${banner_ribbon}
                 --region 0,0,100,72 --no-colour "formation cubes" ${formation_cubes}
                 -- --headless)
set_tests_properties(window.presentation_before_key PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
set(after_key
    --region 25,3,75,12 --no-light "money label"
    --region 10,33,90,50 --colour "close-up of the shop" ${shop_wall}/${shop_roof} 30%
    --region 0,76,100,98 --colour "banner ribbon" ${banner_ribbon} 5%
    --region 65,76,100,98 --colour "video button" ${button_colour} 20%
    --region 0,76,62,98 --no-colour "panel buttons" ${button_colour} 2%)
add_test(NAME window.presentation_after_key
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh ${presentation_game}
                 ${CMAKE_BINARY_DIR}/window-presentation-after 560 ${after_key}
                 --region 0,0,100,72 --no-colour "formation cubes" ${formation_cubes}
                 -- --headless --press A@480)
set_tests_properties(window.presentation_after_key PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
# The same key in the window, as an SDL key event through the window's own input. Its frames take real time,
# so the level may load at any frame of the first hundred or so: A is tapped every 100 frames from frame 100
# (a run after a finished one changes nothing), and the shot at frame 800 shows the presentation's end.
add_test(NAME window.presentation_key_in_window
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh ${presentation_game}
                 ${CMAKE_BINARY_DIR}/window-presentation-window 800 ${after_key}
                 -- --press A@100 --press A@200 --press A@300 --press A@400 --press A@500)
set_tests_properties(window.presentation_key_in_window PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
# The scene preview of Level 1 (--scene: not playing, gizmos drawn): a green cube on each tutorial customer's
# spot in front of the shop.
add_test(NAME window.level_1_preview
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:idleshop> $<TARGET_FILE:check_screenshot>
                 ${CMAKE_BINARY_DIR}/window-level-1-preview 5
                 --region 30,30,70,46 --colour "formation cubes" ${formation_cubes} 5%
                 --region 0,46,100,100 --no-colour "formation cubes below the group" ${formation_cubes}
                 -- --scene "Level 1")
set_tests_properties(window.level_1_preview PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
# A drag across the customers, as SDL mouse events through the window's input, shot while the button is still
# held (the drag lasts from frame 30 to 90): the customers it swept show their Selected colour on their way to
# the shop, the others their Default one.
add_test(NAME window.test_level_drag
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_under_xvfb.sh $<TARGET_FILE:window_test_level>
                 $<TARGET_FILE:check_screenshot> ${CMAKE_BINARY_DIR}/window-test-level-drag 85
                 --customer ${selected_colour} --customer ${customer_colour} -- --drag 20,420,200,420)
set_tests_properties(window.test_level_drag PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
add_test(NAME window.quit_on_signal
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/quit_on_signal.sh $<TARGET_FILE:idleshop>
                 ${CMAKE_BINARY_DIR}/window-quit)
set_tests_properties(window.quit_on_signal PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
# A quit save that cannot land in the window too: one error line and a failing exit status.
add_test(NAME window.quit_save_failure
         COMMAND ${CMAKE_SOURCE_DIR}/tests/app/quit_save_failure.sh $<TARGET_FILE:idleshop>
                 ${CMAKE_BINARY_DIR}/window-quit-failure window)
set_tests_properties(window.quit_save_failure PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)

# Clear errors, and the quit callbacks still run: a screenshot that cannot be written, no GL context for a
# headless screenshot, no display for the window, a bad option (one line, then the usage).
add_test(NAME window.screenshot_unwritable
         COMMAND window_test_level --headless --frames 1 --data-dir ${CMAKE_BINARY_DIR}/window-errors
                 --screenshot /no/such/folder/shot.png)
set_tests_properties(window.screenshot_unwritable PROPERTIES
                     PASS_REGULAR_EXPRESSION "cannot write screenshot /no/such/folder/shot.png")
add_test(NAME window.headless_screenshot_without_gl
         COMMAND env SDL_VIDEODRIVER=dummy $<TARGET_FILE:window_test_level> --headless --frames 1
                 --data-dir ${CMAKE_BINARY_DIR}/window-errors --screenshot ${CMAKE_BINARY_DIR}/window-errors/x.png)
set_tests_properties(window.headless_screenshot_without_gl PROPERTIES
                     PASS_REGULAR_EXPRESSION "--screenshot in headless mode: cannot")
add_test(NAME window.no_display
         COMMAND env -u DISPLAY -u WAYLAND_DISPLAY $<TARGET_FILE:window_test_level> --frames 1
                 --data-dir ${CMAKE_BINARY_DIR}/window-errors)
set_tests_properties(window.no_display PROPERTIES PASS_REGULAR_EXPRESSION "no display to open a window on")
add_test(NAME window.bad_option_usage COMMAND idleshop --frames lots)
set_tests_properties(window.bad_option_usage PROPERTIES
                     PASS_REGULAR_EXPRESSION "^idleshop: [^\n]*lots[^\n]*\n\nIdle Shop[^\n]*\nUsage: ")
