# The test support every test executable links (tests/support/): temporary directories,
# whole-file helpers and the repository's path, passed in so a build folder anywhere finds it.
if(ZOR_TESTS)
  file(GLOB zor_testsupport_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/zor_*.cpp)
  add_library(zor_testsupport STATIC ${zor_testsupport_srcs})
  target_compile_options(zor_testsupport PRIVATE -Wall -Wextra)
  target_include_directories(zor_testsupport PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(zor_testsupport PUBLIC ZOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(zor_testsupport PUBLIC GTest::gtest)
endif()

# zor_subsystem(<folder> [LIBS libs...] [TEST_LABELS labels...])
# Makes the folder an object library of `zorath` from its zor_*.cpp/.c files and,
# when <folder>/tests exists, one GoogleTest executable labelled with the folder name.
function(zor_subsystem name)
  cmake_parse_arguments(Z "" "" "LIBS;TEST_LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/zor_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/zor_*.c)
  add_library(zor_${name} OBJECT ${srcs})
  target_include_directories(zor_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(zor_${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>)
  target_link_libraries(zor_${name} PUBLIC ${Z_LIBS})
  target_sources(zorath PRIVATE $<TARGET_OBJECTS:zor_${name}>)
  target_link_libraries(zorath PUBLIC ${Z_LIBS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests AND ZOR_TESTS)
    add_executable(${name}_tests ${tests})
    target_compile_options(${name}_tests PRIVATE -Wall -Wextra)
    target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE zorath zor_testsupport GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}_tests
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS "${name};${Z_TEST_LABELS}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
