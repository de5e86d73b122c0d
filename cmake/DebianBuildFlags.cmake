# Debian's compiler and linker flags, as dpkg-buildflags gives them to a
# package built with every hardening feature (hardening=+all): stack
# protector, _FORTIFY_SOURCE, format checks, relro with BIND_NOW, and the
# path of the source folder mapped to "." so that binaries do not depend on
# where the tree was built. The optimisation level is dpkg-buildflags' too
# (so DEB_BUILD_OPTIONS=noopt works): it is taken out of the build types'
# flags, which keep the rest (-DNDEBUG for Release).
#
# dpkg-buildflags also honours the packager's environment
# (DEB_BUILD_OPTIONS, DEB_CXXFLAGS_APPEND, ...). TRELVIK_DEBIAN_BUILD_FLAGS=OFF
# leaves the compiler's defaults alone (for instance for sanitizer builds).

find_program(TRELVIK_DPKG_BUILDFLAGS dpkg-buildflags)
# A Debug build keeps the compiler's defaults unless asked: dpkg's -O2 would
# get in the way of a debugger.
if(TRELVIK_DPKG_BUILDFLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(_trelvik_debian_flags_default ON)
else()
  set(_trelvik_debian_flags_default OFF)
endif()
option(TRELVIK_DEBIAN_BUILD_FLAGS "Build with dpkg-buildflags' flags (hardening=+all)"
  ${_trelvik_debian_flags_default})

# Position-independent executables whatever the compiler's default; with
# check_pie_supported() CMake links them with -pie.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

if(NOT TRELVIK_DEBIAN_BUILD_FLAGS)
  return()
endif()
if(NOT TRELVIK_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "TRELVIK_DEBIAN_BUILD_FLAGS is on, but dpkg-buildflags (Debian's dpkg-dev) "
    "was not found. Install dpkg-dev or configure with -DTRELVIK_DEBIAN_BUILD_FLAGS=OFF.")
endif()

function(_trelvik_dpkg_buildflag variable out)
  # Run in the source folder: dpkg-buildflags maps the current folder to ".".
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${TRELVIK_DPKG_BUILDFLAGS} --get ${variable}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed (${rc}).")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

_trelvik_dpkg_buildflag(CPPFLAGS _trelvik_cppflags)
_trelvik_dpkg_buildflag(CXXFLAGS _trelvik_cxxflags)
_trelvik_dpkg_buildflag(LDFLAGS _trelvik_ldflags)

# The build folder is mapped too, to "build" wherever it is (the later map
# wins for paths below it), so that generated sources name no absolute path
# and the debug information, which the build ID is made from, is the same
# for a tree built in any folder.
string(APPEND _trelvik_cxxflags " -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")

string(APPEND CMAKE_CXX_FLAGS " ${_trelvik_cppflags} ${_trelvik_cxxflags}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${_trelvik_ldflags}")
endforeach()
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REGEX REPLACE "(^| )-O[0-9sgz]*" "" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
endforeach()
message(STATUS "Debian build flags: ${_trelvik_cppflags} ${_trelvik_cxxflags}; linker: ${_trelvik_ldflags}")
