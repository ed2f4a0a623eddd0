cmake_minimum_required(VERSION 3.25)
# Script mode (cmake -P), the checks of the tests' own folders and displays (CTest entries "TestProcess/...", see
# kestrel_test_process_checks in KestrelOptions.cmake):
#   cmake -D CHECK=folders -D RUNNER=<scripts/test-process> -D WATCHED=<folder> -P TestProcessCheck.cmake
#     runs processes through the runner with HOME, the XDG folders and TMPDIR pointing into WATCHED, each writing a
#     settings file, a state file, a data file, a cache file, a temporary file and a file in HOME, two of them side
#     by side on a display each; fails unless WATCHED holds no file afterwards (the runner's own folder is gone
#     too), the two displays differ and the exit status came through. With -D BY_HAND=<command>[|<command>...]
#     (words separated by spaces), also runs each command as a person would, without the runner: HOME and TMPDIR
#     pointing into WATCHED, no XDG folder set (so that each would fall back to HOME); a test executable or a
#     benchmark makes folders of its own (LibUnitTest/TempXdg.h) and WATCHED still holds no file afterwards. A
#     process that leaves another running fails its entry and what it left is ended; no process reaches a bus.
#   cmake -D CHECK=entries -D RUNNER=<scripts/test-process> -D BUILD=<build folder> -D CTEST=<ctest> -P ...
#     fails unless every CTest entry of BUILD (ctest -N -V) starts its command with the runner, so that none reads
#     or writes the user's folders or shows its windows on another's display (the placeholders of an executable not
#     built and of a benchmark without a smoke run, which only fail, are left out).

if(CHECK STREQUAL "folders")
  file(REMOVE_RECURSE "${WATCHED}")
  set(env HOME=${WATCHED}/home XDG_CONFIG_HOME=${WATCHED}/config XDG_STATE_HOME=${WATCHED}/state
          XDG_DATA_HOME=${WATCHED}/data XDG_CACHE_HOME=${WATCHED}/cache TMPDIR=${WATCHED}/tmp)
  foreach(folder home config state data cache tmp)
    file(MAKE_DIRECTORY "${WATCHED}/${folder}")
  endforeach()
  # What a test or a benchmark writes: the program's settings and state files, a file in HOME's folders (where
  # the XDG folders fall back to), a temporary file named by the test.
  set(writes [[
    set -e
    mkdir -p "$XDG_CONFIG_HOME/Kestrel" "$XDG_STATE_HOME/Kestrel" "$XDG_DATA_HOME/Kestrel" "$XDG_CACHE_HOME/Kestrel" \
      "$HOME/.config/Kestrel"
    echo x >"$XDG_CONFIG_HOME/Kestrel/Kestrel.ini"
    echo x >"$XDG_STATE_HOME/Kestrel/Kestrel.log"
    echo x >"$XDG_DATA_HOME/Kestrel/data"
    echo x >"$XDG_CACHE_HOME/Kestrel/cache"
    echo x >"$HOME/.config/Kestrel/AppShellTests.ini"
    echo x >"$TMPDIR/kestrel-export-window.stl"
    echo "display=${DISPLAY:-}"
    exit 7
  ]])
  execute_process(COMMAND env ${env} "${RUNNER}" -- sh -c "${writes}"
    RESULT_VARIABLE plain OUTPUT_VARIABLE plain_out ERROR_VARIABLE plain_err)
  # Two processes with a display each, alive at the same time (each keeps its server for two seconds).
  set(out "${WATCHED}-out")
  file(REMOVE_RECURSE "${out}")
  file(MAKE_DIRECTORY "${out}")
  execute_process(COMMAND env ${env} sh -c [[
      "$0" --display -- sh -c "sleep 2; $1" >"$2/a" 2>&1 & first=$!
      "$0" --display -- sh -c "sleep 2; $1" >"$2/b" 2>&1; second=$?
      wait $first; echo "$?;$second"]] "${RUNNER}" "${writes}" "${out}"
    OUTPUT_VARIABLE shown OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE shown_err)
  file(READ "${out}/a" shown_out)
  file(READ "${out}/b" second_out)
  string(APPEND shown_out "${second_out}")
  file(REMOVE_RECURSE "${out}")
  set(failures "")
  if(NOT plain EQUAL 7)
    string(APPEND failures "the runner's exit status was ${plain}, not the process's 7: ${plain_err}\n")
  endif()
  if(NOT shown STREQUAL "7;7")
    string(APPEND failures "the runners with a display ended with ${shown}, not 7 and 7: ${shown_out}${shown_err}\n")
  endif()
  string(REGEX MATCHALL "display=[^\n]*" displays "${shown_out}")
  list(LENGTH displays count)
  list(REMOVE_DUPLICATES displays)
  list(LENGTH displays distinct)
  if(NOT count EQUAL 2 OR NOT distinct EQUAL 2 OR "display=" IN_LIST displays)
    string(APPEND failures "two processes side by side did not get two displays of their own: ${shown_out}\n")
  endif()
  # Test executables and benchmarks run by hand.
  if(BY_HAND)
    string(REPLACE "|" ";" commands "${BY_HAND}")
    foreach(command IN LISTS commands)
      separate_arguments(words UNIX_COMMAND "${command}")
      execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=XDG_CONFIG_HOME --unset=XDG_STATE_HOME
                              --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME --unset=KESTREL_OWN_FOLDERS
                              "HOME=${WATCHED}/home" "TMPDIR=${WATCHED}/tmp" ${words}
        RESULT_VARIABLE status OUTPUT_VARIABLE by_hand_out ERROR_VARIABLE by_hand_err)
      if(NOT status EQUAL 0)
        string(APPEND failures "run by hand, ${command} ended with ${status}:\n${by_hand_out}${by_hand_err}\n")
      endif()
    endforeach()
  endif()
  # A process that leaves one running (as a bus launched on its display would be): the entry fails, naming it, and
  # nothing of it runs on; a process that ends what it started passes. Neither finds a session bus to reach. The
  # process left running has a command line of this check's own (the same check of another build may run beside it).
  string(RANDOM LENGTH 9 ALPHABET 0123456789 token)
  set(sleeper "sleep 599.${token}")
  execute_process(COMMAND env ${env} "${RUNNER}" -- sh -c "${sleeper} & echo \"bus=$DBUS_SESSION_BUS_ADDRESS\"; \
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.GetId \
      >/dev/null 2>&1 && echo \"a bus answered\"; exit 0"
    RESULT_VARIABLE leaving OUTPUT_VARIABLE leaving_out ERROR_VARIABLE leaving_err)
  execute_process(COMMAND env ${env} "${RUNNER}" -- sh -c "${sleeper} & kill $!; wait; exit 0"
    RESULT_VARIABLE tidy ERROR_VARIABLE tidy_err)
  execute_process(COMMAND pgrep -x -f "${sleeper}" RESULT_VARIABLE still OUTPUT_VARIABLE still_out)
  if(leaving EQUAL 0 OR NOT leaving_err MATCHES "left running after its entry ended: pid [0-9]+: ${sleeper}")
    string(APPEND failures "a process left running did not fail its entry (${leaving}): ${leaving_err}\n")
  endif()
  if(NOT leaving_out MATCHES "bus=unix:path=[^\n]*/runtime/no-session-bus" OR leaving_out MATCHES "a bus answered")
    string(APPEND failures "the process was not given an address where no bus listens: ${leaving_out}\n")
  endif()
  if(NOT tidy EQUAL 0)
    string(APPEND failures "a process that ended what it started failed its entry (${tidy}): ${tidy_err}\n")
  endif()
  if(still EQUAL 0)
    string(APPEND failures "what the entry left running runs on: ${still_out}\n")
  endif()
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${WATCHED}/*")
  file(GLOB private LIST_DIRECTORIES true "${WATCHED}/tmp/*")
  if(left OR private)
    list(JOIN left "\n  " left)
    list(JOIN private "\n  " private)
    string(APPEND failures "written outside the processes' own folders:\n  ${left}\n  ${private}\n")
  endif()
  if(failures)
    message(FATAL_ERROR "${failures}")
  endif()
  file(REMOVE_RECURSE "${WATCHED}")
elseif(CHECK STREQUAL "entries")
  # The verbose listing names each entry's command ("<n>: Test command: <command> ...") before the entry itself
  # ("  Test #<n>: <name>").
  execute_process(COMMAND "${CTEST}" -N -V WORKING_DIRECTORY "${BUILD}"
    RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest -N -V failed (${status}): ${errors}")
  endif()
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(count 0)
  set(outside "")
  set(command "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9]+: Test command: (.*)$")
      set(command "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ *Test +#[0-9]+: (.*)$")
      set(name "${CMAKE_MATCH_1}")
      math(EXPR count "${count} + 1")
      string(FIND "${command}" "${RUNNER} " at)
      if(NOT at EQUAL 0 AND NOT name MATCHES "(_NOT_BUILT|_NO_SMOKE_RUN)$")
        list(APPEND outside "${name} (${command})")
      endif()
      set(command "")
    endif()
  endforeach()
  if(count LESS 1 OR outside)
    list(JOIN outside "\n  " outside)
    message(FATAL_ERROR "${count} entries; these do not run through ${RUNNER}:\n  ${outside}")
  endif()
  message(STATUS "${count} entries, each through ${RUNNER}")
else()
  message(FATAL_ERROR "TestProcessCheck.cmake: CHECK must be folders or entries, not '${CHECK}'")
endif()
