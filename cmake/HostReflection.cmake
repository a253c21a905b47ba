# host_reflection_generate(<target> [HEADER_DIRS <dirs>] [PACKAGE <script package>] [HEADERS_ONLY])
# Runs Host's header tool (Host/CoreUObject/Generator) over every header under HEADER_DIRS (default:
# the target's Public and Private folders), once for the whole module as the engine does. It writes
# into <binary dir>/<target>_Generated:
#   <Name>.generated.h  for every header (a public include folder of the target);
#   <Name>.gen.cpp      the registration and thunks of the header's reflected types, compiled into the
#                       target, in the script package PACKAGE (default /Script/<target>).
# HEADERS_ONLY writes only the .generated.h headers, for types that a test registers by hand.

find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(HOST_REFLECTION_GENERATOR_DIR ${CMAKE_CURRENT_LIST_DIR}/../Host/CoreUObject/Generator
  CACHE INTERNAL "Host's header tool")
set(HOST_REFLECTION_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "Python that runs the header tool")

function(host_reflection_generate TARGET)
  cmake_parse_arguments(HRG "HEADERS_ONLY" "PACKAGE" "HEADER_DIRS" ${ARGN})
  get_target_property(_src ${TARGET} SOURCE_DIR)
  if(NOT HRG_HEADER_DIRS)
    set(HRG_HEADER_DIRS ${_src}/Public ${_src}/Private)
  endif()
  if(NOT HRG_PACKAGE)
    set(HRG_PACKAGE /Script/${TARGET})
  endif()
  set(_out_dir ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_Generated)
  set(_manifest_text "")
  set(_headers)
  set(_outputs)
  set(_seen)
  foreach(_dir ${HRG_HEADER_DIRS})
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${_dir}/*.h)
    list(SORT _found)
    foreach(_header ${_found})
      get_filename_component(_name ${_header} NAME_WE)
      if(_name IN_LIST _seen)
        message(FATAL_ERROR "Two headers named ${_name}.h in ${TARGET}: their generated files would collide")
      endif()
      list(APPEND _seen ${_name})
      file(RELATIVE_PATH _include ${_dir} ${_header})
      string(APPEND _manifest_text "${_header}\t${_include}\n")
      list(APPEND _headers ${_header})
      list(APPEND _outputs ${_out_dir}/${_name}.generated.h)
      if(NOT HRG_HEADERS_ONLY)
        list(APPEND _outputs ${_out_dir}/${_name}.gen.cpp)
      endif()
    endforeach()
  endforeach()

  file(MAKE_DIRECTORY ${_out_dir})
  set(_manifest ${_out_dir}/headers.txt)
  file(CONFIGURE OUTPUT ${_manifest} CONTENT "${_manifest_text}")
  set(_args --headers ${_manifest} --output-dir ${_out_dir} --package ${HRG_PACKAGE})
  if(HRG_HEADERS_ONLY)
    list(APPEND _args --headers-only)
  else()
    # The folders searched for the classes that reflected pointers name: the target's own and those of
    # the modules it links, within this source tree.
    set(_include_dirs ${_out_dir}/include_dirs.txt)
    file(GENERATE OUTPUT ${_include_dirs} CONTENT
      "$<JOIN:$<FILTER:$<TARGET_PROPERTY:${TARGET},INCLUDE_DIRECTORIES>,INCLUDE,^${CMAKE_SOURCE_DIR}/>,\n>\n")
    list(APPEND _args --include-dirs ${_include_dirs})
  endif()
  set(_stamp ${_out_dir}/generated.stamp)
  add_custom_command(OUTPUT ${_stamp}
    BYPRODUCTS ${_outputs}
    COMMAND ${HOST_REFLECTION_PYTHON} ${HOST_REFLECTION_GENERATOR_DIR}/host_reflection_gen.py ${_args} --stamp ${_stamp}
    DEPENDS ${_headers} ${_manifest} ${HOST_REFLECTION_GENERATOR_DIR}/host_reflection_gen.py
            ${HOST_REFLECTION_GENERATOR_DIR}/host_header_parser.py
    COMMENT "Generating the reflection code of ${TARGET}"
    VERBATIM)
  target_sources(${TARGET} PRIVATE ${_stamp} ${_outputs})
  target_include_directories(${TARGET} PUBLIC ${_out_dir} PRIVATE ${HRG_HEADER_DIRS})
endfunction()
