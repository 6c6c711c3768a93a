# Test sets that also run under ThreadSanitizer (the audio engine's threads).
add_custom_target(engine_tests)
# Test sets labelled unit, which also run under AddressSanitizer.
add_custom_target(unit_tests)
# Fuzz targets, built with clang when QUORVEL_FUZZ is on; scripts/test.sh runs each for a while.
add_custom_target(fuzzers)

# Adds every folder below DIR that has a CMakeLists.txt; each is one library, tool or test set.
function(quorvel_add_subdirectories dir)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(sub ${list_file} DIRECTORY)
    if(NOT sub STREQUAL "tests/support")
      add_subdirectory(${CMAKE_SOURCE_DIR}/${sub} ${CMAKE_BINARY_DIR}/${sub})
    endif()
  endforeach()
endfunction()

# quorvel_test(NAME n SOURCES ... LIBS ... LABELS unit|gui|integration|slow [GUI] [ENGINE] [XSERVER]
#              [TIMEOUT s] [ENV K=V ...])
# One GoogleTest executable whose cases are discovered when ctest runs. GUI tests get a
# QApplication on the offscreen platform; ENGINE sets also run under ThreadSanitizer; XSERVER sets
# start an X server of their own (xvfb-run), one at a time, since xvfb-run picks displays racily.
function(quorvel_test)
  cmake_parse_arguments(T "GUI;ENGINE;XSERVER" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if("unit" IN_LIST T_LABELS)
    add_dependencies(unit_tests ${T_NAME})
  endif()
  if(T_ENGINE)
    add_dependencies(engine_tests ${T_NAME})
    list(APPEND T_LABELS engine)
  endif()
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} quorvel_gui_test_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} quorvel_test_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # The discovered tests' properties are set by a file that ctest reads after the discovery:
  # gtest_discover_tests' own PROPERTIES split list values (labels, environment) apart.
  set(env "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;QUORVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUORVEL_BUILD_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake)
  set(lock "")
  if(T_XSERVER)
    set(lock "RESOURCE_LOCK xserver")
  endif()
  file(WRITE ${properties}
    "if(DEFINED ${T_NAME}_TESTS)\n"
    "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS [==[${T_LABELS}]==] TIMEOUT ${T_TIMEOUT}\n"
    "                       ENVIRONMENT [==[${env}]==] ${lock})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
endfunction()

# quorvel_fuzzer(NAME fuzz_x SOURCES ... LIBS ...): a libFuzzer target.
function(quorvel_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  # Known to the seed check also when the targets are not built.
  set_property(GLOBAL APPEND PROPERTY QUORVEL_FUZZERS ${F_NAME})
  if(NOT QUORVEL_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${F_NAME})
endfunction()
