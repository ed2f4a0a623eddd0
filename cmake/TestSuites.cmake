cmake_minimum_required(VERSION 3.25)
# Script mode (cmake -P), run after a test executable is built: lists its GoogleTest suites and writes the
# CTest file that registers one entry per suite (its tests run in one process with --gtest_filter=Suite.*).
# Suites named in SOLO keep one entry, and one process, per test; a long window suite is run in parts (below).
# Every entry's command starts with RUNNER (scripts/test-process): the process gets settings, state, data and
# temporary folders of its own; suites named in WINDOWS also get an X server of their own, so that window suites run
# side by side; their entries carry the label "window" besides LABEL.
# Suites named in RELEASE carry the label "release" besides LABEL (whole-model checks, run by the Release leg).
# Every entry runs with FONTCONFIG_FILE set to FONTCONFIG: the tests' own font configuration (cmake/TestFonts.cmake).
# Inputs: EXE, OUT, LABEL, PREFIX (entry names start with it), SOLO, WINDOWS and RELEASE (';'-separated suite
# names), WORKDIR, FONTCONFIG, RUNNER.

# The lists arrive with their separators escaped, so that the build command kept each one argument.
string(REPLACE "\\;" ";" SOLO "${SOLO}")
string(REPLACE "\\;" ";" WINDOWS "${WINDOWS}")
string(REPLACE "\\;" ";" RELEASE "${RELEASE}")

# The start of an entry's command: the runner, with a display of its own for a window suite.
function(suite_runner suite)
  set(runner "[==[${RUNNER}]==]")
  if(suite IN_LIST WINDOWS)
    string(APPEND runner " --display")
  endif()
  set(runner "${runner} --" PARENT_SCOPE)
endfunction()

# A suite's CTest properties: the labels, the working folder and the fonts.
function(suite_properties suite name)
  set(labels "${LABEL}")
  if(suite IN_LIST RELEASE)
    string(APPEND labels ";release")
  endif()
  if(suite IN_LIST WINDOWS)
    string(APPEND labels ";window")
  endif()
  string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==] WORKING_DIRECTORY [==[${WORKDIR}]==] ENVIRONMENT [==[FONTCONFIG_FILE=${FONTCONFIG}]==])\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${errors}")
endif()

# Comments such as "  # GetParam() = [Main] Key=a;b" follow names; drop them before the text becomes a list, where
# a bracket or a semicolon of a printed parameter would join or split lines.
string(REGEX REPLACE "[ ]+#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(listed "")
set(suite "")
set(content "# Generated from ${EXE} --gtest_list_tests; do not edit.\n")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^[^ ].*\\.$")
    # A suite line ends in "."; other unindented lines (gtest_main's banner) are not part of the listing.
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    list(APPEND listed "${suite}")
    if(NOT suite IN_LIST SOLO)
      list(APPEND suites "${suite}")
    endif()
    set("tests_${suite}" "")
  elseif(line MATCHES "^[ ]" AND NOT suite IN_LIST SOLO)
    string(STRIP "${line}" test)
    list(APPEND "tests_${suite}" "${test}")
  elseif(line MATCHES "^[ ]" AND suite IN_LIST SOLO)
    string(STRIP "${line}" test)
    set(name "${PREFIX}/${suite}.${test}")
    suite_runner("${suite}")
    string(APPEND content "add_test([==[${name}]==] ${runner} [==[${EXE}]==] [==[--gtest_filter=${suite}.${test}]==])\n")
    suite_properties("${suite}" "${name}")
  endif()
endforeach()

# A window suite of more than WINDOW_PART tests runs in parts of about equal counts, consecutive tests each, as
# entries "<prefix>/<Suite>/part<i>of<n>": a process each, side by side, so that no entry of a long suite holds the
# end of a run.
set(WINDOW_PART 4)
foreach(suite IN LISTS suites)
  list(LENGTH "tests_${suite}" count)
  if(suite IN_LIST WINDOWS AND count GREATER WINDOW_PART)
    math(EXPR parts "(${count} + ${WINDOW_PART} - 1) / ${WINDOW_PART}")
    set(taken 0)
    foreach(part RANGE 1 ${parts})
      math(EXPR end "${count} * ${part} / ${parts}")
      set(filter "")
      while(taken LESS end)
        list(GET "tests_${suite}" ${taken} test)
        list(APPEND filter "${suite}.${test}")
        math(EXPR taken "${taken} + 1")
      endwhile()
      list(JOIN filter ":" filter)
      set(name "${PREFIX}/${suite}/part${part}of${parts}")
      suite_runner("${suite}")
      string(APPEND content "add_test([==[${name}]==] ${runner} [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
      suite_properties("${suite}" "${name}")
    endforeach()
    continue()
  endif()
  set(name "${PREFIX}/${suite}")
  suite_runner("${suite}")
  string(APPEND content "add_test([==[${name}]==] ${runner} [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n")
  suite_properties("${suite}" "${name}")
endforeach()

# A release suite that the executable does not hold is a misspelt name: its tests would run in the sanitizer leg.
# So is such a window suite: its windows would be shown without a display of their own.
foreach(list RELEASE WINDOWS)
  foreach(suite IN LISTS ${list})
    if(NOT suite IN_LIST listed)
      file(REMOVE "${OUT}")
      message(FATAL_ERROR "${EXE} has no suite ${suite} (named in ${list})")
    endif()
  endforeach()
endforeach()

# Only rewrite a changed file, so CTest's view stays stable between builds that change nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL content)
    # Newer than the script again, so that CTest does not write it anew at every run.
    file(TOUCH_NOCREATE "${OUT}")
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")
