# Tells a test or benchmark program where the build tree's folders are,
# relative to the program's own folder (tests/support/build_tree.h makes
# them whole at run time). Relative, so the compile command is the same in
# every clone and build folder and the compiler cache serves them all.
function(lumarest_build_tree_paths target)
  get_target_property(_out ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT _out)
    set(_out ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(_defs)
  foreach(_pair BINARY_DIR=${PROJECT_BINARY_DIR} TOOLS_DIR=${LUMAREST_TOOLS_OUTPUT_DIR}
      SURCODE_DIR=${LUMAREST_SURCODE_OUTPUT_DIR} AUTHORING_DIR=${LUMAREST_AUTHORING_OUTPUT_DIR})
    string(REGEX MATCH "^[A-Z_]+" _name ${_pair})
    string(REGEX REPLACE "^[A-Z_]+=" "" _dir ${_pair})
    file(RELATIVE_PATH _rel ${_out} ${_dir})
    if(_rel STREQUAL "")
      set(_rel ".")
    endif()
    list(APPEND _defs LUMAREST_${_name}_REL="${_rel}")
  endforeach()
  target_compile_definitions(${target} PRIVATE ${_defs})
endfunction()
