# One object library for each folder of src/, and the executable.

set(KV_INSTALLATION ${PROJECT_BINARY_DIR}/game)

# Everything but main(): what the game, the builder, the tests and the benchmarks link.
add_library(kv_game INTERFACE)
add_custom_target(kv_objects)

file(GLOB folders CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/*)
foreach(folder IN LISTS folders)
  kv_add_objects(kv_${folder} ${PROJECT_SOURCE_DIR}/src/${folder} kv_prelude)
  if(TARGET ${folder}_libraries)
    target_link_libraries(kv_${folder} PRIVATE ${folder}_libraries)
  endif()
  add_dependencies(kv_objects kv_${folder})
  list(APPEND game_folders kv_${folder})
endforeach()

# Every pixel of a battle's sprites and every byte of the archives that hold them passes through
# these when a battle starts. They are optimised in the debugging and checking builds as well, so
# that those start a battle in a moment and their tests can play whole battles.
set_source_files_properties(src/sprites/graphics/sprite_image.cpp src/core/archives/archive_format.cpp
  PROPERTIES COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON)

# A thin archive, so that each executable takes only the objects that it reaches.
add_library(kv_archive STATIC cmake/empty.cpp)
target_link_libraries(kv_archive PUBLIC ${game_folders})
target_link_libraries(kv_game INTERFACE kv_archive)
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

add_executable(vorundale src/app/main.cpp)
target_link_libraries(vorundale PRIVATE kv_game)
set_target_properties(vorundale PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_INSTALLATION})
