# The Debian libraries, by the folder that may use them.

find_package(PkgConfig REQUIRED)

# Only include paths are passed on: a library's own definitions would spoil the precompiled headers.
function(kv_find_libraries name)
  pkg_check_modules(${name} REQUIRED QUIET ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${${name}_INCLUDE_DIRS})
  target_link_libraries(${name} INTERFACE ${${name}_LIBRARIES})
endfunction()

kv_find_libraries(platform_libraries sdl2 zlib openal libavformat libavcodec libswresample libavutil
                  libenet)
kv_find_libraries(core_libraries fmt)
kv_find_libraries(display_libraries freetype2)
kv_find_libraries(heroes_libraries libsodium)
kv_find_libraries(builder_libraries tomlplusplus libsodium libpng fluidsynth libavformat libavcodec
                  libavutil)
# Speech has no pkg-config file: its voices and the library itself.
target_link_libraries(builder_libraries INTERFACE flite_cmu_us_rms flite_cmu_us_awb flite_cmu_us_slt
                      flite_cmu_us_kal16 flite_usenglish flite_cmulex flite)
kv_find_libraries(test_libraries gmock gtest_main libpng)
