# tst_nsisarchivecheck: NSIS archives made at build time, laid out as the
# stand-in lays its archives (64-bit Unicode, solid LZMA, plain File and
# SetOutPath), for the Windows build to check and unpack under Wine: one by
# the host's makensis, one by the makensis.exe of the Windows back ends
# (TRELVIK_WINDOWS_BACKENDS, which scripts/windows passes), run under Wine.
find_program(TRELVIK_HOST_MAKENSIS makensis REQUIRED)
set(fixture ${CMAKE_CURRENT_BINARY_DIR}/nsis-fixture)
# Letters only, so the solid stream holds data worth decoding.
string(RANDOM LENGTH 40000 RANDOM_SEED 32 map_bytes)
file(CONFIGURE OUTPUT ${fixture}/maps/e1m1.bsp CONTENT "${map_bytes}")
file(CONFIGURE OUTPUT ${fixture}/readme.txt CONTENT "A map for the check.\n")
file(CONFIGURE OUTPUT ${fixture}/fixture.nsi CONTENT [[
Unicode true
Target amd64-unicode
SetCompressor /SOLID /FINAL lzma
OutFile "${OUT}"
Name "Self-extracting archive"
InstallDir "$EXEDIR"
RequestExecutionLevel user
SilentInstall silent
Section
  SetOutPath "$INSTDIR"
  File "readme.txt"
  SetOutPath "$INSTDIR\maps"
  File "maps\e1m1.bsp"
SectionEnd
]] @ONLY)
set(fixture_sources ${fixture}/fixture.nsi ${fixture}/readme.txt ${fixture}/maps/e1m1.bsp)
add_custom_command(OUTPUT ${fixture}/host.exe
  COMMAND ${TRELVIK_HOST_MAKENSIS} -V1 -DOUT=host.exe fixture.nsi
  WORKING_DIRECTORY ${fixture} DEPENDS ${fixture_sources})
set(fixture_archives ${fixture}/host.exe)
set(TRELVIK_WINDOWS_BACKENDS "" CACHE PATH "The Windows back ends (scripts/windows-backends)")
if(TRELVIK_WINDOWS_BACKENDS)
  add_custom_command(OUTPUT ${fixture}/windows.exe
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${TRELVIK_WINDOWS_BACKENDS}/nsis/Bin/makensis.exe -V1 -DOUT=windows.exe
      fixture.nsi
    WORKING_DIRECTORY ${fixture} DEPENDS ${fixture_sources})
  list(APPEND fixture_archives ${fixture}/windows.exe)
endif()
add_custom_target(tst_nsisarchivecheck_fixture DEPENDS ${fixture_archives})

trelvik_add_windows_test(tst_nsisarchivecheck ${CMAKE_CURRENT_LIST_DIR}/tst_nsisarchivecheck.cpp)
add_dependencies(tst_nsisarchivecheck tst_nsisarchivecheck_fixture)
# Wine shows the host's root as drive Z:.
string(REPLACE "/" "\\\\" fixture_on_z "Z:${fixture}")
target_compile_definitions(tst_nsisarchivecheck PRIVATE "TRELVIK_NSIS_FIXTURE=\"${fixture_on_z}\"")
