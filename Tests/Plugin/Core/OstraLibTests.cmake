# Tests of the companion-library binding: one program per build of the library, since the binding
# loads the library once per process. Each program mounts its own plug-in folder.
find_package(tinyexr CONFIG REQUIRED)

# What every program shares (scratch folders, files, test images), compiled once.
ostra_test_support(ostra_lib_test_support SOURCES OstraLibTestSupport.cpp
  LIBS OstraPlugin HostProjects tinyexr::tinyexr INCLUDES ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Source/Private)

# ostra_lib_binding_test(<name> <plug-in folder or ""> SOURCES <files> [DEFINES <definitions>])
function(ostra_lib_binding_test NAME PLUGIN_DIR)
  cmake_parse_arguments(OB "" "" "SOURCES;DEFINES" ${ARGN})
  ostra_test(${NAME} SOURCES OstraLibTestMain.cpp RandBytesInterposer.cpp ${OB_SOURCES}
    LIBS ostra_lib_test_support OstraPlugin HostProjects tinyexr::tinyexr ${CMAKE_DL_LIBS})
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR}/Source/Private)
  # The program's RAND_bytes must be visible to the libraries it loads.
  set_target_properties(${NAME} PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(${NAME} PRIVATE OSTRA_LIB_TEST_PLUGIN_DIR="${PLUGIN_DIR}" ${OB_DEFINES})
  add_dependencies(${NAME} ostra ostra_variants)
endfunction()

set(_variants ${OSTRA_LIB_VARIANT_ROOT})
ostra_lib_binding_test(PluginOstraLibFullTests ${OSTRA_PLUGIN_STAGE_DIR}
  SOURCES OstraLibFullTests.cpp OstraSecureRandomTests.cpp)
ostra_lib_binding_test(PluginOstraLibNoOptionalTests ${_variants}/NoOptional SOURCES OstraLibPartialTests.cpp
  DEFINES OSTRA_LIB_TEST_WITHOUT_EMBEDS_ONLY=0)
ostra_lib_binding_test(PluginOstraLibNoEmbedsTests ${_variants}/NoEmbeds SOURCES OstraLibPartialTests.cpp
  DEFINES OSTRA_LIB_TEST_WITHOUT_EMBEDS_ONLY=1)
ostra_lib_binding_test(PluginOstraLibNoRequiredTests ${_variants}/NoRequired SOURCES OstraLibUnusableTests.cpp
  DEFINES OSTRA_LIB_TEST_MISSING_EXPORT=1)
ostra_lib_binding_test(PluginOstraLibAbsentTests ${_variants}/Absent SOURCES OstraLibUnusableTests.cpp
  DEFINES OSTRA_LIB_TEST_MISSING_EXPORT=0)
ostra_lib_binding_test(PluginOstraLibNoPluginTests "" SOURCES OstraLibUnusableTests.cpp
  DEFINES OSTRA_LIB_TEST_MISSING_EXPORT=0)
ostra_lib_binding_test(PluginOstraLibFailingTests ${_variants}/Failing SOURCES OstraLibFailingTests.cpp)
