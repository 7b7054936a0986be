# One test executable for each folder of tests/.

enable_testing()

kv_add_prelude(kv_test_prelude <gtest/gtest.h> <gmock/gmock.h>)

kv_add_objects(kv_support ${PROJECT_SOURCE_DIR}/tests/support kv_test_prelude)
target_include_directories(kv_support PUBLIC tests)
target_link_libraries(kv_support PUBLIC test_libraries)
add_library(kv_support_archive STATIC cmake/empty.cpp)
target_link_libraries(kv_support_archive PUBLIC kv_support kv_game)

file(GLOB suites CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/*)
list(REMOVE_ITEM suites support fuzz)
foreach(suite IN LISTS suites)
  kv_add_objects(kv_${suite}_tests ${PROJECT_SOURCE_DIR}/tests/${suite} kv_test_prelude)
  target_include_directories(kv_${suite}_tests PRIVATE tests tools)

  add_executable(${suite}_tests cmake/empty.cpp)
  target_link_libraries(${suite}_tests PRIVATE kv_${suite}_tests kv_support_archive)
  set_target_properties(${suite}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY tests)
  if(NOT suite STREQUAL ai)
    add_test(NAME ${suite} COMMAND ${suite}_tests --gtest_brief=1)
  endif()
endforeach()

# The computer players' tests play whole battles for many minutes: they run in shards that ctest
# can run side by side, each a share of the same executable. A failure in any of them fails the run.
set(ai_shards 8)
math(EXPR last_ai_shard "${ai_shards} - 1")
foreach(shard RANGE ${last_ai_shard})
  add_test(NAME ai_${shard} COMMAND ai_tests --gtest_brief=1)
  set_tests_properties(ai_${shard} PROPERTIES
    ENVIRONMENT "GTEST_TOTAL_SHARDS=${ai_shards};GTEST_SHARD_INDEX=${shard}")
endforeach()

target_link_libraries(builder_tests PRIVATE kv_builder)

# Its network games run up to six whole games at once, and a machine crowded with other tests
# outlasts their waits.
set_tests_properties(frontend PROPERTIES RUN_SERIAL TRUE)

# The game with one more screen, which shows every kind of control.
add_executable(control_gallery tests/play/gallery/main.cpp tests/play/gallery/gallery.cpp)
target_include_directories(control_gallery PRIVATE tests)
target_link_libraries(control_gallery PRIVATE kv_game)
set_target_properties(control_gallery PROPERTIES RUNTIME_OUTPUT_DIRECTORY gallery)
add_custom_target(gallery_content
  COMMAND ${KV_RUN_CONTENT_BUILDER} ${PROJECT_SOURCE_DIR} gallery ${PROJECT_SOURCE_DIR}/tests/play/gallery
  DEPENDS content)

add_test(NAME window
  COMMAND xvfb-run --auto-servernum "--server-args=-screen 0 800x600x24"
          ${PROJECT_SOURCE_DIR}/tests/play/window_test.sh $<TARGET_FILE:vorundale>)

# One fuzzer for each source in tests/fuzz/. Under the fuzz preset it is a libFuzzer target; under the
# others it replays the inputs kept in tests/fuzz/inputs/ under its name, as a test of its own.
file(GLOB fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(source IN LISTS fuzzers)
  cmake_path(GET source STEM name)
  if(CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link")
    add_executable(${name} ${source})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay/replay_inputs.cpp)
    add_test(NAME ${name} COMMAND ${name} ${PROJECT_SOURCE_DIR}/tests/fuzz/inputs/${name})
  endif()
  target_include_directories(${name} PRIVATE tests)
  target_link_libraries(${name} PRIVATE kv_support_archive)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY fuzz)
endforeach()
# The campaign's fuzzers lay their files over the small campaign of the campaign tests.
foreach(name campaign_state_fuzz campaign_files_fuzz)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/campaign/campaign_world.cpp)
endforeach()

# No rule includes a header of the picture or the sound, and the check that says so refuses one.
add_test(NAME rule_includes COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-rule-includes)
add_test(NAME rule_includes_check
  COMMAND ${PROJECT_SOURCE_DIR}/tests/world/rule_includes_test.sh
          ${PROJECT_SOURCE_DIR}/scripts/check-rule-includes)
