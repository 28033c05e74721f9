# orvella_library(<target> <folder> <link libraries...>)
# A static library made of the .cpp, .h, .ui and .qrc files directly in <folder> (not its
# sub-folders, which are libraries of their own). The folder's files are found at configure time,
# so a new file needs no edit here; CONFIGURE_DEPENDS re-globs when files are added.
function(orvella_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c
    ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.ui
    ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
  if(NOT sources)
    # An empty folder still gives a target so that link lists stay valid.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  # The headers uic makes from the folder's forms are part of its interface: a window's header
  # includes its form's ui_*.h.
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
  target_link_libraries(${target} PUBLIC ${ARGN})
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/${folder})
  orvella_autogen_follows_sources(${target} "${sources}")
endfunction()

# orvella_autogen_follows_sources(<target> <sources>)
# Moc and uic run again when the target's list of files changes. CMake's Ninja rule for the
# automatic moc depends only on the headers its last run saw, so a header added to a folder that a
# build already knew never got its moc code ("undefined reference to vtable") until the build
# folder was made anew. The globs above re-run the configure step whenever a file comes or goes;
# removing the rule's output then makes Ninja run it again.
function(orvella_autogen_follows_sources target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_sources.txt)
  set(known "")
  if(EXISTS ${list_file})
    file(READ ${list_file} known)
  endif()
  if(NOT known STREQUAL "${sources}")
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# orvella_test(<folder under tests/> <gui|plain> <link libraries...>)
# One test runner per folder: every .cpp directly in tests/<folder>. GUI runners use the shared
# main that forces the offscreen platform; plain runners use GoogleTest's own main.
function(orvella_test folder kind)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.qrc)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  orvella_autogen_follows_sources(${name} "${sources}")
  if(kind STREQUAL "gui")
    target_link_libraries(${name} PRIVATE test_main_gui ${ARGN} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ORVELLA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
    ORVELLA_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${folder}"
    ORVELLA_TEST_LOCALES="${CMAKE_BINARY_DIR}/test-locales"
    ORVELLA_BINARY="$<TARGET_FILE:orvella>")
  if(folder STREQUAL "app")
    add_dependencies(${name} orvella) # runs the executable itself
  endif()
  # The window's tests write the settings file and default-name data files into the program
  # folder, which is the test runner's own: they must not run at the same time.
  set(lock "")
  if(folder STREQUAL "main_window" OR folder STREQUAL "app")
    set(lock program_folder)
  endif()
  set(properties FIXTURES_REQUIRED temporary_folder)
  if(lock)
    list(APPEND properties RESOURCE_LOCK ${lock})
  endif()
  # Every parameterised case names itself (the fourth argument of INSTANTIATE_TEST_SUITE_P), so
  # the test's name is that name alone; the printed parameter, which may hold pointer values, is
  # left out and names stay the same from build to build.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${properties})
  # The tests' environment, with TMPDIR and the runtime folder in the suite's own folder (see
  # tests/CMakeLists.txt), is set once CTest knows the tests: gtest_discover_tests passes its
  # PROPERTIES on as a flat list, which splits a list of variables apart.
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_file} "if(${name}_TESTS)
  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;\
TMPDIR=${ORVELLA_TEST_TEMP}/tmp;XDG_RUNTIME_DIR=${ORVELLA_TEST_TEMP}/runtime]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()
