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
