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

# ostra_test_compile_options(<Target>)
# The test code's own optimisation: the code under test (Host, the plug-in, the viewer, the tools) keeps
# the build type's flags, while the tests' sources, which mostly call into it and assert, build at -O1
# with line tables only. Those sources were over half of a cold build's compile time, and -O2 with full
# debug info made them cost about half as much again without changing what any test checks; -O1 keeps
# the flow analysis that the uninitialised-use and bounds warnings rely on.
function(ostra_test_compile_options TARGET)
  target_compile_options(${TARGET} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>
    $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

# ostra_test_pch()
# GoogleTest's and GoogleMock's headers, parsed once for every test program: after -O1 they were about
# a third of what each test source cost. Only the tests' own sources take the precompiled header (one,
# held by ostra_test_pch, an empty program built with the same flags as every test program); Host, the
# plug-in and the viewer compile as they are, each source with the includes it names. Called once
# before the tests' folders are added. OSTRA_TEST_PCH=OFF turns it off.
option(OSTRA_TEST_PCH "Precompile GoogleTest's headers for the test programs" ON)
function(ostra_test_pch)
  if(NOT OSTRA_TEST_PCH OR TARGET ostra_test_pch)
    return()
  endif()
  set(_main ${CMAKE_CURRENT_BINARY_DIR}/ostra_test_pch_main.cpp)
  if(NOT EXISTS ${_main})
    file(WRITE ${_main} "// The program that holds the test programs' precompiled header.\nint main() { return 0; }\n")
  endif()
  add_executable(ostra_test_pch ${_main})
  target_link_libraries(ostra_test_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
  ostra_test_compile_options(ostra_test_pch)
  ostra_test_pch_launcher(ostra_test_pch)
  target_precompile_headers(ostra_test_pch PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:<gmock/gmock.h$<ANGLE-R>>" "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>")
endfunction()

# ostra_test_precompiled_headers(<Target>)
# A test program takes ostra_test_pch's precompiled header.
function(ostra_test_precompiled_headers TARGET)
  if(TARGET ostra_test_pch)
    target_precompile_headers(${TARGET} REUSE_FROM ostra_test_pch)
    ostra_test_pch_launcher(${TARGET})
  endif()
endfunction()

# ccache caches a source that takes a precompiled header only when told that the header's macros and
# time stamps may be taken as they are; without this every test source would compile afresh each time.
function(ostra_test_pch_launcher TARGET)
  if(CCACHE_PROGRAM)
    set_target_properties(${TARGET} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
  endif()
endfunction()

# The definitions every test source sees: where the sources, the build and the staged plug-in are.
function(ostra_test_definitions TARGET)
  target_compile_definitions(${TARGET} PRIVATE
    OSTRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OSTRA_BINARY_DIR="${CMAKE_BINARY_DIR}"
    OSTRA_PLUGIN_STAGE_DIR="${OSTRA_PLUGIN_STAGE_DIR}")
endfunction()

# ostra_test_support(<Name> SOURCES <files> [LIBS <libraries>] [INCLUDES <folders>])
# Helpers that several test programs share, compiled once into a static library that each of them
# links, rather than once per program. They build as the programs' own sources do: the same
# definitions and flags, and position-independent executable code (-fPIE, not the -fPIC of a
# library), so that the programs' precompiled header fits them too.
function(ostra_test_support NAME)
  cmake_parse_arguments(TS "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${NAME} STATIC ${TS_SOURCES})
  target_link_libraries(${NAME} PUBLIC ${TS_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_include_directories(${NAME} PUBLIC ${TS_INCLUDES})
  set_target_properties(${NAME} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${NAME} PRIVATE -fPIE)
  ostra_test_definitions(${NAME})
  ostra_test_compile_options(${NAME})
  ostra_test_precompiled_headers(${NAME})
endfunction()

# ostra_test(<Name> [TIMEOUT <seconds>] [COST <weight>] SOURCES <files> LIBS <libraries>)
# A GoogleTest executable; its tests are listed to CTest when CTest runs. COST starts its tests before
# the others in a parallel run (CTest otherwise knows their length only from an earlier run).
function(ostra_test NAME)
  cmake_parse_arguments(OT "" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${OT_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${OT_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  ostra_test_definitions(${NAME})
  ostra_test_compile_options(${NAME})
  ostra_test_precompiled_headers(${NAME})
  set(_properties)
  if(OT_TIMEOUT)
    list(APPEND _properties TIMEOUT ${OT_TIMEOUT})
  endif()
  if(OT_COST)
    list(APPEND _properties COST ${OT_COST})
  endif()
  if(_properties)
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ${_properties})
  else()
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endfunction()
