# A plug-in is a 32-bit DLL that a plug-in loader maps into the game: no exported names (MinGW's ld would
# otherwise export every global), relocation records kept so it can load anywhere, preferred base
# PLUGIN_IMAGE_BASE, and the C and C++ run-time linked in so it imports nothing but system DLLs.
#   add_plugin(TARGET SOURCE... IMPORTS DLL...)
# IMPORTS names every DLL the plug-in may import; a test fails on any other.
set(PLUGIN_IMAGE_BASE 0x10000000)

function(add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "IMPORTS")
  add_library(${target} SHARED ${arg_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".dll" ALLOWED_IMPORTS "${arg_IMPORTS}")
  project_warnings(${target})
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)
  target_link_options(${target} PRIVATE
    -static -s
    -Wl,--image-base,${PLUGIN_IMAGE_BASE}
    -Wl,--dynamicbase
    -Wl,--exclude-all-symbols)
  target_link_libraries(${target} PRIVATE plugin_frame)
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()
