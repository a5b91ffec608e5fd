# One static library per layer of src/, built from whatever sources its folder holds, so a
# new file needs no edit here. A folder with no sources yet becomes an interface library.
function(operazioni_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Every tst_*.cpp in a tests/ folder is one Qt Test program linked with the given libraries.
# Widget tests need no display: they run on the offscreen platform.
function(operazioni_tests)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support_*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/support_*.h)
  get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(t IN LISTS tests)
    get_filename_component(base ${t} NAME_WE)
    set(target ${layer}_${base})
    add_executable(${target} ${t} ${support})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                               ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${T_LIBS} Qt6::Test)
    add_test(NAME ${layer}/${base} COMMAND ${target})
    set_tests_properties(${layer}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESTDATA_DIR=${CMAKE_CURRENT_SOURCE_DIR}"
      TIMEOUT 300)
  endforeach()
endfunction()

# A part of the program opened when first needed (src/screens/program_parts.h). The folder's
# sources are compiled once, into a static library `name` for the tests and benchmarks (linked
# with DEPS) and into the Qt plugin FILE for the program (with its ENTRY source, linked with the
# Qt libraries QT only). The plugin holds nothing but the folder's own code: what else it calls
# it finds in the program, which holds and exports all of its own (operazioni_program_executable).
function(operazioni_part name)
  cmake_parse_arguments(P "" "FILE;ENTRY" "DEPS;QT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name}_objects OBJECT ${sources})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name}_objects PRIVATE ${P_DEPS})
  add_library(${name} STATIC $<TARGET_OBJECTS:${name}_objects>)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${P_DEPS})
  add_library(${name}_part MODULE ${P_ENTRY} $<TARGET_OBJECTS:${name}_objects>)
  target_include_directories(${name}_part PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name}_part PRIVATE ${P_QT})
  set_target_properties(${name}_part PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${P_FILE}
                        LIBRARY_OUTPUT_DIRECTORY ${OPERAZIONI_PARTS_BUILD_DIR})
  install(TARGETS ${name}_part LIBRARY DESTINATION ${OPERAZIONI_PARTS_DIR})
  set_property(GLOBAL APPEND PROPERTY OPERAZIONI_PARTS ${name}_part)
endfunction()

# An executable that runs the program's body (the shipped program and the test and benchmark
# builds with their probes): it holds every object of the program's libraries, used by its first
# screen or only by a part, and exports them to the parts it loads. Where it does not stand in
# the parts' build folder, links to the parts are put beside it.
set(OPERAZIONI_PROGRAM_LIBRARIES operazioni_program operazioni_screens operazioni_input
    operazioni_printing operazioni_record operazioni_speech operazioni_worksheets
    operazioni_engine operazioni_palette operazioni_core)
function(operazioni_program_executable target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(archives)
  foreach(lib IN LISTS OPERAZIONI_PROGRAM_LIBRARIES)
    list(APPEND archives $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_options(${target} PRIVATE LINKER:--whole-archive ${archives}
                      LINKER:--no-whole-archive)
  get_property(parts GLOBAL PROPERTY OPERAZIONI_PARTS)
  add_dependencies(${target} ${parts})
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT folder)
    get_target_property(folder ${target} BINARY_DIR)
  endif()
  if(NOT folder STREQUAL OPERAZIONI_PARTS_BUILD_DIR)
    foreach(part IN LISTS parts)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${part}>
                $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:${part}>)
    endforeach()
  endif()
endfunction()
