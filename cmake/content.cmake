# The content builder, and the target that runs it.

# The builder renders pictures, so it is optimised under every preset.
kv_add_prelude(kv_builder_prelude)
kv_add_objects(kv_builder ${PROJECT_SOURCE_DIR}/tools/content kv_builder_prelude)
target_compile_options(kv_builder_prelude PRIVATE -O2 -fno-math-errno)
target_compile_options(kv_builder PRIVATE -O2 -fno-math-errno)
target_include_directories(kv_builder PUBLIC tools)
target_link_libraries(kv_builder PUBLIC builder_libraries)

add_executable(content_builder tools/content/main.cpp)
target_link_libraries(content_builder PRIVATE kv_builder kv_game)
# The builder renders on this many cores; 0 takes them all. The environment's KV_CONTENT_THREADS,
# when set as the target runs, goes before this.
set(KV_CONTENT_THREADS 4 CACHE STRING "Cores that the content builder may use")
set(KV_RUN_CONTENT_BUILDER
  ${CMAKE_COMMAND} -DBUILDER=$<TARGET_FILE:content_builder> -DTHREADS=${KV_CONTENT_THREADS}
  -P ${PROJECT_SOURCE_DIR}/cmake/run_content_builder.cmake)
add_custom_target(content
  COMMAND ${KV_RUN_CONTENT_BUILDER} ${PROJECT_SOURCE_DIR} ${KV_INSTALLATION}
  USES_TERMINAL)
