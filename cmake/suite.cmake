# Helpers shared by every component's CMakeLists.txt.

# suite_warnings(target): our warning set, as errors are not forced so that a
# newer compiler does not break the build.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE ${SUITE_WARNINGS})
endfunction()

# suite_windows_code(target...): libraries and programs of Windows code
# only. Each reads <windows.h> from a precompiled header of its own: the
# header is half of what such a source costs the compiler.
function(suite_windows_code)
  foreach(target ${ARGN})
    target_precompile_headers(${target} PRIVATE <windows.h>)
    set_property(TARGET ${target} PROPERTY SUITE_WINDOWS_CODE ON)
  endforeach()
endfunction()

# Test programs are compiled with line tables only (-g1): a failure's
# backtrace still names files and lines, and the test framework's templates
# no longer cost a third of each test's compile. They read the test
# framework's headers from a precompiled header built once per build
# folder: those headers were half of what a test source cost the compiler.
# The tests of Windows code (those that link a library of
# suite_windows_code) read <windows.h> from theirs too; the portable tests,
# built for Windows as well, must not see its macros.
set(SUITE_TEST_COMPILE_OPTIONS -g1)
function(suite_test_pch name)
  if(TARGET ${name})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled header of test programs is built with this source.\n")
  endif()
  add_library(${name} OBJECT ${source})
  suite_warnings(${name})
  target_compile_options(${name} PRIVATE ${SUITE_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${ARGN})
endfunction()

# suite_test(name SOURCES ... LIBS ... [PROGRAMS program...]): a GoogleTest
# executable registered with ctest. On Windows builds the test command runs
# the .exe under Wine through CMAKE_CROSSCOMPILING_EMULATOR (set by the
# toolchain file).
# - Every test has a temporary folder of its own, TEST_TMP_DIR
#   (<build folder>/tmp/<name>), for what it writes; test_kit.h makes fresh
#   folders below it.
# - Each program named under PROGRAMS is built before the test, and its
#   path is given as <PROGRAM>_PATH in upper case (MORRIN_PATH); a name that
#   is no target of the build stops the configuration.
# Tests run in their build folder; SUITE_SOURCE_DIR and SUITE_BINARY_DIR are
# passed in the environment so that tests find fixtures and programs.
#
# OUTSIDE names (a gtest filter) the tests that need something from outside
# the suite (testing/kit/outside_tool.h): they run as a ctest entry of their
# own, ${name}_outside, which ctest reports as skipped when one of them was
# skipped for want of it, so that a missing tool never shows as a pass.
#
# SERIAL: the tests show windows or need the display to themselves and run
# alone (RUN_SERIAL). TIMEOUT: their time limit in seconds (600 unless
# given). FIXTURES_SETUP and FIXTURES_REQUIRED: ctest's fixtures of the
# test's entries.
#
# SUITES names test suites (GoogleTest's, as "EditSession") that run as ctest
# entries of their own, ${name}.<suite>, side by side with the rest, which
# stays ${name}: a program whose suites take long together runs no longer
# than its longest suite.
function(suite_test name)
  cmake_parse_arguments(T "SERIAL" "OUTSIDE;TIMEOUT" "SOURCES;LIBS;PROGRAMS;SUITES;FIXTURES_SETUP;FIXTURES_REQUIRED" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  add_executable(${name} ${T_SOURCES})
  suite_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(pch suite_test_pch)
  foreach(lib ${T_LIBS})
    if(TARGET ${lib})
      get_target_property(windows_code ${lib} SUITE_WINDOWS_CODE)
      if(windows_code)
        set(pch suite_windows_test_pch)
      endif()
    endif()
  endforeach()
  if(pch STREQUAL "suite_windows_test_pch")
    suite_test_pch(${pch} <windows.h>)
  else()
    suite_test_pch(${pch})
  endif()
  target_compile_options(${name} PRIVATE ${SUITE_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM ${pch})
  target_compile_definitions(${name} PRIVATE TEST_TMP_DIR="${CMAKE_CURRENT_BINARY_DIR}/tmp/${name}")
  if(T_PROGRAMS)
    # Programs of folders read later are known once the whole tree is read.
    # (The arguments of a deferred call are read when it runs: written out now.)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL suite_test_programs ${name} ${T_PROGRAMS})")
  endif()
  # The filters of the split entries: a suite's tests, plain or
  # parameterized ("Cases/Suite.Test/0"); the rest is everything else.
  set(rest "")
  foreach(suite ${T_SUITES})
    if(NOT suite MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "suite_test(${name}): SUITES takes suite names, not \"${suite}\"")
    endif()
    list(APPEND rest "${suite}.*" "*/${suite}.*")
  endforeach()
  if(T_OUTSIDE)
    list(APPEND rest ${T_OUTSIDE})
  endif()
  list(JOIN rest ":" rest)
  if(rest)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${rest})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(entries ${name})
  foreach(suite ${T_SUITES})
    set(only "${suite}.*:*/${suite}.*")
    if(T_OUTSIDE)
      string(APPEND only "-${T_OUTSIDE}")
    endif()
    add_test(NAME ${name}.${suite} COMMAND ${name} --gtest_filter=${only})
    list(APPEND entries ${name}.${suite})
  endforeach()
  if(T_OUTSIDE)
    add_test(NAME ${name}_outside COMMAND ${name} --gtest_filter=${T_OUTSIDE})
    set_tests_properties(${name}_outside PROPERTIES
      SKIP_REGULAR_EXPRESSION "outside tool missing|\\[  SKIPPED \\]")
    list(APPEND entries ${name}_outside)
  endif()
  set_tests_properties(${entries} PROPERTIES
    ENVIRONMENT "SUITE_SOURCE_DIR=${PROJECT_SOURCE_DIR};SUITE_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT ${T_TIMEOUT})
  if(T_SERIAL)
    set_tests_properties(${entries} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(T_FIXTURES_SETUP)
    set_tests_properties(${entries} PROPERTIES FIXTURES_SETUP "${T_FIXTURES_SETUP}")
  endif()
  if(T_FIXTURES_REQUIRED)
    set_tests_properties(${entries} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES_REQUIRED}")
  endif()
endfunction()

# The program paths of one test (see suite_test).
function(suite_test_programs name)
  foreach(program ${ARGN})
    if(NOT TARGET ${program})
      message(FATAL_ERROR "test ${name} runs the program ${program}, which is no target of the build")
    endif()
    string(TOUPPER ${program} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_PATH="$<TARGET_FILE:${program}>")
    add_dependencies(${name} ${program})
  endforeach()
endfunction()

# suite_program(name SOURCES ... LIBS ...): a command-line program.
# With SUITE_STATIC_RUNTIME (the native preset) it carries its own copy of
# the C++ runtime: a build of many small sources is mostly program starts,
# and loading and relocating the shared runtime is most of each start. (The
# Windows builds link everything statically anyway; the sanitizers need the
# shared runtime, so the sanitize preset leaves it off.)
option(SUITE_STATIC_RUNTIME "link command-line programs with the static C++ runtime" OFF)
function(suite_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  suite_warnings(${name})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  if(SUITE_STATIC_RUNTIME AND NOT WIN32)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# suite_gui_program(name SOURCES ... LIBS ...): a window program (GUI subsystem).
function(suite_gui_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} WIN32 ${P_SOURCES})
  suite_warnings(${name})
  suite_windows_code(${name})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# The folders of the suite are read in dependency order, each after the
# folders whose libraries it links; suite_folder(dir) reads one and notes
# its place. suite_check_links(), called once the whole tree is read,
# stops the configuration when
# - a target links a name that is neither a target of the build nor one of
#   the system libraries below (a misspelt or missing library of the suite
#   would otherwise only fail when the build links), or
# - a library or program links a target of a folder read after its own.
# Tests (the targets of a tests/ folder) may link what any folder builds:
# the shared test kit stands above the folders whose tests use it.
set(SUITE_SYSTEM_LIBRARIES
  user32 gdi32 comctl32 comdlg32 shell32 ole32 winspool ws2_32)

macro(suite_folder dir)
  set_property(GLOBAL APPEND PROPERTY SUITE_FOLDERS ${dir})
  add_subdirectory(${dir} ${ARGN})
endmacro()

# The folder of the list that holds the directory dir (the longest entry
# that is dir or one of its parents), its place in the list, or -1.
function(suite_folder_of dir out_folder out_index)
  get_property(folders GLOBAL PROPERTY SUITE_FOLDERS)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set(best "")
  set(best_index -1)
  set(index 0)
  foreach(folder ${folders})
    string(LENGTH "${folder}" n)
    string(LENGTH "${best}" bn)
    if((rel STREQUAL folder OR rel MATCHES "^${folder}/") AND n GREATER bn)
      set(best ${folder})
      set(best_index ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_folder} "${best}" PARENT_SCOPE)
  set(${out_index} ${best_index} PARENT_SCOPE)
endfunction()

# Every directory of the tree read so far, the root first.
function(suite_all_directories out)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    list(APPEND pending ${sub})
  endwhile()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

function(suite_check_links)
  suite_all_directories(dirs)
  set(problems "")
  foreach(dir ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel MATCHES "^\\.\\.")
      continue() # GoogleTest's sources, outside the tree
    endif()
    set(is_test FALSE)
    if(rel MATCHES "(^|/)tests(/|$)")
      set(is_test TRUE)
    endif()
    suite_folder_of(${dir} folder index)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      set(items "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${target} LINK_LIBRARIES)
        if(direct)
          list(APPEND items ${direct})
        endif()
      endif()
      get_target_property(usage ${target} INTERFACE_LINK_LIBRARIES)
      if(usage)
        list(APPEND items ${usage})
      endif()
      list(REMOVE_DUPLICATES items)
      foreach(item ${items})
        # A static library's private links come back as $<LINK_ONLY:name>.
        string(REGEX REPLACE "^\\$<LINK_ONLY:([^$<>]+)>$" "\\1" item "${item}")
        # A name with "::" is always taken for a target, which CMake checks
        # itself (an imported one may be visible in its folder alone).
        if(item MATCHES "^(\\$<|-)" OR item MATCHES "::" OR IS_ABSOLUTE "${item}")
          continue()
        endif()
        if(NOT TARGET ${item})
          if(NOT item IN_LIST SUITE_SYSTEM_LIBRARIES)
            list(APPEND problems "${target} (${rel}) links ${item}, which is no target of the build")
          endif()
          continue()
        endif()
        get_target_property(imported ${item} IMPORTED)
        if(imported OR is_test OR index LESS 0)
          continue()
        endif()
        get_target_property(item_dir ${item} SOURCE_DIR)
        suite_folder_of(${item_dir} item_folder item_index)
        if(item_index GREATER index)
          list(APPEND problems
            "${target} (${rel}) links ${item} of ${item_folder}, which is read after ${folder}: list ${item_folder} before ${folder} in the root CMakeLists.txt")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The folders' links are out of order or name missing targets:\n  ${text}")
  endif()
endfunction()

# Without SUITE_TESTS (the windows-x86 preset, which no test run uses) every
# target of a tests/ folder and of testing/ is configured but left out of
# the build's default target: that build checks the programs and their
# libraries. Called once the whole tree is read.
option(SUITE_TESTS "build the tests and their fixtures" ON)
function(suite_leave_out_tests)
  if(SUITE_TESTS)
    return()
  endif()
  suite_all_directories(dirs)
  foreach(dir ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel MATCHES "(^|/)tests(/|$)" OR rel MATCHES "^testing(/|$)")
      get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
      if(targets)
        set_target_properties(${targets} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      endif()
    endif()
  endforeach()
endfunction()
