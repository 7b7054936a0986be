# Runs the content builder on as many cores as KV_CONTENT_THREADS says: the environment's value
# when it gives one, read each time the target runs, or else the cache setting.
#   cmake -DBUILDER=... -DTHREADS=... -P run_content_builder.cmake ARGUMENTS...

if(DEFINED ENV{KV_CONTENT_THREADS} AND NOT "$ENV{KV_CONTENT_THREADS}" STREQUAL "")
  set(THREADS "$ENV{KV_CONTENT_THREADS}")
endif()
if(NOT THREADS MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KV_CONTENT_THREADS is a number of cores, 0 for all of them: '${THREADS}'")
endif()

# What follows "-P script" is the builder's own.
set(arguments)
set(theirs FALSE)
foreach(i RANGE ${CMAKE_ARGC})
  if(theirs)
    list(APPEND arguments "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} MATCHES "run_content_builder\\.cmake$")
    set(theirs TRUE)
  endif()
endforeach()

execute_process(COMMAND "${BUILDER}" --threads=${THREADS} ${arguments} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The content builder failed")
endif()
