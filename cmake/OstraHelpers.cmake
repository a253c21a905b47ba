# Helpers shared by Host's modules, the plug-in and the tests.

# Adds every CMakeLists.txt found one or two levels below DIR.
function(ostra_add_subdirectories DIR)
  file(GLOB _lists LIST_DIRECTORIES false ${DIR}/*/CMakeLists.txt ${DIR}/*/*/CMakeLists.txt)
  list(SORT _lists)
  foreach(_list ${_lists})
    get_filename_component(_sub ${_list} DIRECTORY)
    add_subdirectory(${_sub})
  endforeach()
endfunction()

# host_module(<Module> [DEPS <Host modules>] [LIBS <other libraries>] [PRIVATE_LIBS <...>])
# One shared library per engine module: Host/<Module>/Public is its include path, every .cpp
# under Host/<Module> its sources. Target Host<Module>, alias Host::<Module>.
function(host_module MODULE)
  cmake_parse_arguments(HM "" "" "DEPS;LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(_target Host${MODULE})
  if(_src)
    add_library(${_target} SHARED ${_src})
    target_include_directories(${_target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Public)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Private)
      target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Private)
    endif()
    foreach(_dep ${HM_DEPS})
      target_link_libraries(${_target} PUBLIC Host${_dep})
    endforeach()
    target_link_libraries(${_target} PUBLIC ${HM_LIBS} PRIVATE ${HM_PRIVATE_LIBS})
    target_compile_definitions(${_target} PUBLIC WITH_EDITOR=1 WITH_EDITORONLY_DATA=1 PLATFORM_LINUX=1)
  else()
    add_library(${_target} INTERFACE)
    target_include_directories(${_target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/Public)
    foreach(_dep ${HM_DEPS})
      target_link_libraries(${_target} INTERFACE Host${_dep})
    endforeach()
    target_link_libraries(${_target} INTERFACE ${HM_LIBS})
  endif()
  add_library(Host::${MODULE} ALIAS ${_target})
endfunction()

# ostra_test(<Name> [TIMEOUT <seconds>] SOURCES <files> LIBS <libraries>)
# A GoogleTest executable; its tests are listed to CTest when CTest runs.
function(ostra_test NAME)
  cmake_parse_arguments(OT "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${OT_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${OT_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${NAME} PRIVATE
    OSTRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OSTRA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    OSTRA_PLUGIN_STAGE_DIR="${OSTRA_PLUGIN_STAGE_DIR}")
  if(OT_TIMEOUT)
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES TIMEOUT ${OT_TIMEOUT})
  else()
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endfunction()
