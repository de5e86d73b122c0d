# cmake -DCOMPILER=<MinGW g++> -DSOURCE=<this folder> -DBINARY=<build folder>
#       [-DGENERATOR=<generator>] [-DWINE=<wine64> -DWINEPREFIX=<prefix>] -P RunCheck.cmake
# Builds the Windows cross-compile of the Qt-free platform pieces and, with
# Wine, runs its probe; fails, naming the step, when any step fails.
if(NOT COMPILER)
  message(FATAL_ERROR "No MinGW-w64 C++ compiler was found (Debian package g++-mingw-w64-x86-64-posix); "
                      "the Windows twins of platform/ cannot be checked.")
endif()
set(generator)
if(GENERATOR)
  set(generator -G ${GENERATOR})
endif()
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} ${generator}
                        -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Configuring the Windows cross-compile of platform/ failed.")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The Windows twins in platform/ do not compile or link with ${COMPILER}.")
endif()
if(WINE AND EXISTS ${WINE})
  # Wine's first start in a fresh prefix takes a minute; the prefix is the
  # one the Windows archive tests reuse.
  # Wine as the archive tests run it: no display, no offer to install Mono or Gecko.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY WINEPREFIX=${WINEPREFIX} WINEDEBUG=-all
                          WINEDLLOVERRIDES=mscoree,mshtml= ${WINE} ${BINARY}/platform_probe.exe
                  RESULT_VARIABLE probed OUTPUT_VARIABLE said ERROR_VARIABLE errors)
  message("${said}")
  if(NOT probed EQUAL 0)
    message(FATAL_ERROR "The Windows twins in platform/ ran under Wine and failed (${probed}):\n${said}${errors}")
  endif()
endif()
