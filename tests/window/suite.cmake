# The window layer's tests link the app library; drawing tests use a hidden GL context (SDL's offscreen
# driver when there is no display).
target_link_libraries(tests_window PRIVATE idleshop_app)
