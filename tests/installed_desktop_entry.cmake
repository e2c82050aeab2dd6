# The desktop entry as a menu uses it: installed from the build tree under a
# prefix that is not on PATH (with a blank and a dollar sign in its name,
# which the entry must quote and escape), it passes desktop-file-validate,
# and `gio launch` of it starts the installed binary. Run without a display,
# the binary says that it cannot open one: that message in gio's output (the
# program inherits it) shows that the entry started it. The output ends when
# the program has ended, so nothing is waited for by time.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P installed_desktop_entry.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT BUILD OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P installed_desktop_entry.cmake")
endif()

set(prefix "${WORK}/a prefix $HOME")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(entry "${prefix}/share/applications/quorrel.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
execute_process(COMMAND desktop-file-validate "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()

# A bare environment: no display, no session bus, and a PATH without the prefix.
execute_process(COMMAND env -i "HOME=${WORK}" PATH=/usr/bin:/bin gio launch "${entry}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gio launch failed (${result}):\n${out}")
endif()
string(FIND "${out}" "quorrel: cannot open the X display" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed program did not start from its entry; gio launch said:\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
