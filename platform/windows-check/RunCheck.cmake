# cmake -DCOMPILER=<MinGW g++> -DSOURCE=<this folder> -DBINARY=<build folder>
#       [-DGENERATOR=<generator>] -P RunCheck.cmake
# Configures and builds the Windows cross-compile of the Qt-free platform
# pieces; fails, naming the step, when either fails.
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
