# GoogleTest programs for 32-bit Windows, run under Wine. Where 32-bit programs run only through qemu's
# emulation, a Wine process start costs about a minute, so each program is one ctest test that runs all its
# tests in one Wine process, shuffled, without asking the program for its list first. Its main isolates the
# tests from each other; the few that need a process of their own (a pristine address space, with the
# plug-ins' preferred base still free) are named with OWN_PROCESS and run one per process.
#
#   add_wine_test(TARGET SOURCE... [OWN_PROCESS TEST...])   a test program with the plain Windows test main
#   add_host_test(TARGET SOURCE... [OWN_PROCESS TEST...])   a test program that is the stand-in game

function(register_wine_tests target)
  set(own_process ${ARGN})
  set(filter)
  if(own_process)
    list(JOIN own_process ":" excluded)
    set(filter "--gtest_filter=-${excluded}")
  endif()
  # A test that hangs ends its program within a minute (three under emulation), naming the test.
  set(run ${CMAKE_SOURCE_DIR}/scripts/end-hung-tests.sh ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
  add_test(NAME ${target} COMMAND ${run} --gtest_shuffle ${filter} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  foreach(test IN LISTS own_process)
    add_test(NAME ${target}/${test} COMMAND ${run} --gtest_filter=${test} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endforeach()
endfunction()

function(add_test_program target main)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "OWN_PROCESS")
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  project_warnings(${target})
  target_link_libraries(${target} PRIVATE ${main} GTest::gmock)
  register_wine_tests(${target} ${arg_OWN_PROCESS})
endfunction()

function(add_wine_test target)
  add_test_program(${target} wine_test_main ${ARGN})
endfunction()

# The stand-in game's main lays out the game's code before any test runs.
function(add_host_test target)
  add_test_program(${target} stand_in_host_main ${ARGN})
endfunction()
