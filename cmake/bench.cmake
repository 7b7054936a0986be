# One executable for each source in bench/. ./measure runs them.

file(GLOB benchmarks CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
foreach(source IN LISTS benchmarks)
  cmake_path(GET source STEM name)
  add_executable(${name}_bench ${source})
  target_link_libraries(${name}_bench PRIVATE kv_game)
  # The runs in child processes are the tests' own.
  target_include_directories(${name}_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY bench)
endforeach()
