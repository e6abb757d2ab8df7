# The desktop player's sender against a real talven-ranking: built once the whole tree has been
# read, since the server's folder may come after the tests', and only where the server is built.
function(talven_sender_server_suite)
    if(NOT TARGET talven-ranking OR NOT TARGET talven-headless)
        return()
    endif()
    find_package(GTest REQUIRED) # imported targets are seen only in the folder that found them
    include(GoogleTest)
    find_package(GTest REQUIRED) # the tests folder's imported targets are not seen from the top
    find_package(nlohmann_json REQUIRED)
    add_executable(sender_server_tests ${CMAKE_SOURCE_DIR}/tests/sender_server/sender_server_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/server/ranking_process.cpp)
    target_link_libraries(sender_server_tests PRIVATE
        talven_sender talven_replay talven_test_support nlohmann_json::nlohmann_json GTest::gtest_main)
    target_compile_definitions(sender_server_tests PRIVATE
        TALVEN_RANKING_BIN="$<TARGET_FILE:talven-ranking>" TALVEN_HEADLESS_BIN="$<TARGET_FILE:talven-headless>")
    add_dependencies(sender_server_tests talven-ranking talven-headless)
    gtest_discover_tests(sender_server_tests TEST_PREFIX sender_server. DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 60 ENVIRONMENT "TZ=UTC;LC_ALL=C")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL talven_sender_server_suite)
