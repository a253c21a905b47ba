# cmake -DPLUGIN_SOURCE_DIR=<Source> -DHOST_DIR=<Host> -DMODULES=<a;b;...> [-DSTAMP=<file>] -P OstraCheckModuleIncludes.cmake
#
# Fails when a plug-in file includes a header that only a module missing from MODULES (the modules that
# OstraPlugin.Build.cs lists) provides. Here Host's modules link one another publicly, so such an include
# would compile; in the engine it would not find the header or not link.

cmake_minimum_required(VERSION 3.20)

file(GLOB_RECURSE _files ${PLUGIN_SOURCE_DIR}/*.h ${PLUGIN_SOURCE_DIR}/*.cpp)
file(GLOB _module_dirs LIST_DIRECTORIES true ${HOST_DIR}/*)
# Host's Platform module holds the Windows headers that the engine's Core module has.
if("Core" IN_LIST MODULES)
  list(APPEND MODULES Platform)
endif()

set(_failures "")
foreach(_file ${_files})
  file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(_line ${_lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" _include "${_line}")
    if(EXISTS ${PLUGIN_SOURCE_DIR}/Public/${_include} OR EXISTS ${PLUGIN_SOURCE_DIR}/Private/${_include})
      continue()
    endif()
    set(_owners "")
    foreach(_dir ${_module_dirs})
      if(EXISTS ${_dir}/Public/${_include})
        get_filename_component(_module ${_dir} NAME)
        list(APPEND _owners ${_module})
      endif()
    endforeach()
    if(NOT _owners)
      continue()
    endif()
    set(_listed FALSE)
    foreach(_module ${_owners})
      if(_module IN_LIST MODULES)
        set(_listed TRUE)
      endif()
    endforeach()
    if(NOT _listed)
      file(RELATIVE_PATH _relative ${PLUGIN_SOURCE_DIR} ${_file})
      string(APPEND _failures "\n  ${_relative}: \"${_include}\" is in module ${_owners}")
    endif()
  endforeach()
endforeach()

if(_failures)
  message(FATAL_ERROR "The plug-in includes headers of modules that OstraPlugin.Build.cs does not list:${_failures}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
