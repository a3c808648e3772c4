# A plug-in is a 32-bit DLL that a plug-in loader maps into the game: no exported names (MinGW's ld would
# otherwise export every global), relocation records kept so it can load anywhere, preferred base
# PLUGIN_IMAGE_BASE, the C and C++ run-time linked in so it imports nothing but system DLLs, a version
# resource that names it, and no link time in its header (zero where MinGW's ld writes the time of the link
# by default), so that a build of the same commit gives the same bytes.
#   add_plugin(TARGET SOURCE... DESCRIPTION TEXT IMPORTS DLL...)
# IMPORTS names every DLL the plug-in may import; a test fails on any other.
set(PLUGIN_IMAGE_BASE 0x10000000)
set(PRODUCT_NAME "Surface shader and shadow resolution plug-ins")

# The version the log's first line and the release's name carry, from the project's version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/plugin_version.h.in ${CMAKE_BINARY_DIR}/generated/plugin_version.h)

# How all code of the plug-ins compiles, the static libraries they link included: no C++ exceptions, run-time
# type information or unwind tables, none of which plain procedural code needs.
function(plugin_compile_options target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables>)
endfunction()

function(add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "IMPORTS")
  set(PLUGIN_NAME ${target})
  set(PLUGIN_DESCRIPTION ${arg_DESCRIPTION})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/plugin_version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  add_library(${target} SHARED ${arg_UNPARSED_ARGUMENTS} ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".dll" ALLOWED_IMPORTS "${arg_IMPORTS}")
  project_warnings(${target})
  target_compile_definitions(${target} PRIVATE PLUGIN_NAME="${target}")
  plugin_compile_options(${target})
  target_link_options(${target} PRIVATE
    -static -s
    -Wl,--image-base,${PLUGIN_IMAGE_BASE}
    -Wl,--dynamicbase
    -Wl,--no-insert-timestamp
    -Wl,--exclude-all-symbols)
  target_link_libraries(${target} PRIVATE plugin_frame)
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()
