include(GoogleTest)

# tervalis_add_test(NAME <name> [GUI] DEPENDS <targets...> SOURCES <files...>)
# One GoogleTest executable per area; GUI tests get a QApplication in their main.
function(tervalis_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "DEPENDS;SOURCES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE tervalis_test_main_gui)
  else()
    target_link_libraries(${T_NAME} PRIVATE tervalis_test_main_core)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPENDS} GTest::gtest GTest::gmock Qt6::Test)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Listed when the tests run, not right after linking: a link's output may still be held open for
  # writing by a process another build job forked, and running it then fails ("Text file busy").
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# tervalis_add_bench(NAME <name> DEPENDS <targets...> SOURCES <files...>)
function(tervalis_add_bench)
  cmake_parse_arguments(B "" "NAME" "DEPENDS;SOURCES" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
