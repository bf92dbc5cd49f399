# The test support every test executable (and the benchmarks that build scenes) links
# (tests/support/): temporary directories, whole-file helpers and the repository's path,
# passed in so a build folder anywhere finds it.
if(ZOR_TESTS OR ZOR_BENCH)
  file(GLOB zor_testsupport_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/zor_*.cpp)
  add_library(zor_testsupport STATIC ${zor_testsupport_srcs})
  target_compile_options(zor_testsupport PRIVATE -Wall -Wextra)
  target_include_directories(zor_testsupport PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(zor_testsupport PUBLIC ZOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(zor_testsupport PUBLIC GTest::gtest)
endif()

# zor_subsystem(<folder> [PART_OF folder] [USES folders...] [GAME] [LIBS libs...]
#               [TEST_LABELS labels...])
#
# Makes the folder an object library of `zorath` from its zor_*.cpp/.c files and, when
# <folder>/tests exists, one GoogleTest executable labelled with the folder name.
#
# Layers are enforced through include roots: the folder's headers are reachable as
# "<folder>/zor_x.h" only through the interface target zor_<folder>_api, whose include
# root holds a link to each header of this one folder (not of its sub-folders). A folder
# sees its own headers and those of the folders it USES (and what they use in turn); GAME
# adds every game folder, the one layer whose folders use each other. A wrong-way include
# therefore fails to compile, and so does a relative "../" include (zor_check_includes).
# A PART_OF library is a sub-folder on a higher layer than its folder (db/log holds the
# game logs, which are world modules): its headers ("db/log/zor_x.h") have a root of their
# own, so the folder above does not see them.
# Headers generated at build time for a folder go to ${CMAKE_BINARY_DIR}/generated/<folder>/<folder>/.
# Each zor_<name>.cols beside a folder's sources declares the columns or keys of its tables
# once: config/gen/zor_colgen.py makes "<folder>/zor_<name>cols.h" (the index constants) and
# its source (the declaration lists) at build time.
set(ZOR_GAME_FOLDERS actor player login map skill npc item itemlist task social league pet center)
set(ZOR_GAME_LAYER ${ZOR_GAME_FOLDERS} dblog)

function(zor_subsystem name)
  cmake_parse_arguments(Z "GAME" "PART_OF" "USES;LIBS;TEST_LABELS" ${ARGN})
  add_library(zor_${name}_api INTERFACE)
  # The root holds <path>/zor_x.h for each header, <path> being the folder's path in the tree.
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${path})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${path}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(zor_${name}_api INTERFACE ${root})
  if(Z_PART_OF)
    target_link_libraries(zor_${name}_api INTERFACE zor_${Z_PART_OF}_api)
  else()
    target_include_directories(zor_${name}_api INTERFACE ${CMAKE_BINARY_DIR}/generated/${name})
  endif()
  foreach(used IN LISTS Z_USES)
    target_link_libraries(zor_${name}_api INTERFACE zor_${used}_api)
  endforeach()
  target_link_libraries(zor_${name}_api INTERFACE ${Z_LIBS})

  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/zor_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/zor_*.c)
  add_library(zor_${name} OBJECT ${srcs})
  target_compile_options(zor_${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>)
  file(GLOB colfiles CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/zor_*.cols)
  if(colfiles)
    set(gendir ${CMAKE_BINARY_DIR}/generated/${name}/${name})
    set(colgen ${CMAKE_SOURCE_DIR}/config/gen/zor_colgen.py)
    set(colheaders)
    foreach(colfile IN LISTS colfiles)
      get_filename_component(base ${colfile} NAME_WE)
      add_custom_command(
        OUTPUT ${gendir}/${base}cols.h ${gendir}/${base}cols.cpp
        COMMAND ${CMAKE_COMMAND} -E make_directory ${gendir}
        COMMAND python3 ${colgen} ${colfile} ${gendir}/${base}cols.h ${gendir}/${base}cols.cpp
                ${name}/${base}cols.h
        DEPENDS ${colgen} ${colfile}
        COMMENT "Generating the columns of ${name}/${base}.cols")
      target_sources(zor_${name} PRIVATE ${gendir}/${base}cols.cpp ${gendir}/${base}cols.h)
      list(APPEND colheaders ${gendir}/${base}cols.h)
    endforeach()
    # Every folder that includes a column header waits for it on a clean build.
    add_custom_target(zor_${name}_cols DEPENDS ${colheaders})
    add_dependencies(zor_${name}_api zor_${name}_cols)
  endif()
  target_link_libraries(zor_${name} PUBLIC zor_${name}_api)
  if(Z_GAME)
    foreach(game IN LISTS ZOR_GAME_LAYER)
      target_link_libraries(zor_${name} PUBLIC zor_${game}_api)
    endforeach()
  endif()
  target_sources(zorath PRIVATE $<TARGET_OBJECTS:zor_${name}>)
  target_link_libraries(zorath PUBLIC zor_${name}_api)

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests AND ZOR_TESTS)
    add_executable(${name}_tests ${tests})
    target_compile_options(${name}_tests PRIVATE -Wall -Wextra)
    # Tests sit on top of every layer and may include any folder's test helpers.
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                     ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE zorath zor_testsupport GTest::gtest GTest::gtest_main)
    # A discovered test takes one label from its properties (the discovery writes them out
    # as a flat list); the further labels come from the folder's directory, which ctest gives
    # every test in it.
    gtest_discover_tests(${name}_tests
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS ${name}
      DISCOVERY_TIMEOUT 60)
    if(Z_TEST_LABELS)
      set_property(DIRECTORY APPEND PROPERTY LABELS ${Z_TEST_LABELS})
    endif()
  endif()
endfunction()

# The include check: at every build, an include path with a ".." segment anywhere in the tree
# fails it (cmake/zor_includecheck.py). It looks at every source below the root except build
# folders, and reports the game layer's folder-to-folder include edges and heaviest headers.
set(ZOR_INCLUDE_CHECK ${CMAKE_SOURCE_DIR}/cmake/zor_includecheck.py)
string(REPLACE ";" "," zor_game_paths "${ZOR_GAME_FOLDERS};db/log")
file(GLOB zor_top LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/*)
set(zor_tree_sources "")
foreach(dir IN LISTS zor_top)
  get_filename_component(base ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND NOT base MATCHES "^\\." AND NOT EXISTS ${dir}/CMakeCache.txt)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp ${dir}/*.c)
    list(APPEND zor_tree_sources ${found})
  endif()
endforeach()
string(REPLACE ";" "\n" zor_listing "${zor_tree_sources}")
file(WRITE ${CMAKE_BINARY_DIR}/zor_sources.txt.new "${zor_listing}\n")
configure_file(${CMAKE_BINARY_DIR}/zor_sources.txt.new ${CMAKE_BINARY_DIR}/zor_sources.txt COPYONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/zor_includecheck.stamp
  COMMAND python3 ${ZOR_INCLUDE_CHECK} ${CMAKE_BINARY_DIR}/zor_sources.txt ${CMAKE_BINARY_DIR}/zor_includecheck.stamp
          "${zor_game_paths}"
  DEPENDS ${ZOR_INCLUDE_CHECK} ${CMAKE_BINARY_DIR}/zor_sources.txt ${zor_tree_sources}
  COMMENT "Checking the tree for relative includes")
add_custom_target(zor_include_check ALL DEPENDS ${CMAKE_BINARY_DIR}/zor_includecheck.stamp)
