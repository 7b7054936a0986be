# One test executable for each folder of tests/.

enable_testing()

kv_add_prelude(kv_test_prelude <gtest/gtest.h> <gmock/gmock.h>)

kv_add_objects(kv_support ${PROJECT_SOURCE_DIR}/tests/support kv_test_prelude)
target_include_directories(kv_support PUBLIC tests)
target_link_libraries(kv_support PUBLIC test_libraries)
add_library(kv_support_archive STATIC cmake/empty.cpp)
target_link_libraries(kv_support_archive PUBLIC kv_support kv_game)

add_custom_target(tests)
file(GLOB suites CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/*)
list(REMOVE_ITEM suites support fuzz)
foreach(suite IN LISTS suites)
  kv_add_objects(kv_${suite}_tests ${PROJECT_SOURCE_DIR}/tests/${suite} kv_test_prelude)
  target_include_directories(kv_${suite}_tests PRIVATE tests tools)

  add_executable(${suite}_tests cmake/empty.cpp)
  target_link_libraries(${suite}_tests PRIVATE kv_${suite}_tests kv_support_archive)
  set_target_properties(${suite}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY tests)
  add_dependencies(tests ${suite}_tests)
  add_test(NAME ${suite} COMMAND ${suite}_tests --gtest_brief=1)
endforeach()

if(TARGET builder_tests)
  target_link_libraries(builder_tests PRIVATE kv_builder)
endif()
