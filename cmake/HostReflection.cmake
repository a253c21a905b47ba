# host_reflection_generate(<target> [HEADER_DIRS <dirs>])
# Writes <Name>.generated.h for every header under HEADER_DIRS (default: the target's Public and
# Private folders) into <binary dir>/<target>_Generated, which becomes a public include folder of
# the target. Headers without reflected types get a generated header that defines nothing.

find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(HOST_REFLECTION_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../Host/CoreUObject/Generator/host_reflection_gen.py
  CACHE INTERNAL "Writes the .generated.h headers of reflected types")
set(HOST_REFLECTION_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "Python that runs the reflection generator")

function(host_reflection_generate TARGET)
  cmake_parse_arguments(HRG "" "" "HEADER_DIRS" ${ARGN})
  if(NOT HRG_HEADER_DIRS)
    get_target_property(_src ${TARGET} SOURCE_DIR)
    set(HRG_HEADER_DIRS ${_src}/Public ${_src}/Private)
  endif()
  set(_globs)
  foreach(_dir ${HRG_HEADER_DIRS})
    list(APPEND _globs ${_dir}/*.h)
  endforeach()
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${_globs})
  set(_out_dir ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_Generated)
  set(_outputs)
  set(_seen)
  foreach(_header ${_headers})
    get_filename_component(_name ${_header} NAME_WE)
    if(_name IN_LIST _seen)
      message(FATAL_ERROR "Two headers named ${_name}.h in ${TARGET}: their .generated.h would collide")
    endif()
    list(APPEND _seen ${_name})
    set(_output ${_out_dir}/${_name}.generated.h)
    add_custom_command(OUTPUT ${_output}
      COMMAND ${HOST_REFLECTION_PYTHON} ${HOST_REFLECTION_GENERATOR} --input ${_header} --output ${_output}
      DEPENDS ${_header} ${HOST_REFLECTION_GENERATOR}
      VERBATIM)
    list(APPEND _outputs ${_output})
  endforeach()
  file(MAKE_DIRECTORY ${_out_dir})
  target_sources(${TARGET} PRIVATE ${_outputs})
  target_include_directories(${TARGET} PUBLIC ${_out_dir})
endfunction()
