# Our own targets build with warnings as errors; third-party sources (GoogleTest) keep their own flags, and
# resource scripts are not C.
function(project_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror>)
endfunction()
