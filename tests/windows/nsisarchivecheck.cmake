# tst_nsisarchivecheck: an NSIS archive made at build time by the host's
# makensis, laid out as the stand-in lays its archives (64-bit Unicode, solid
# LZMA, plain File and SetOutPath), for the Windows build to check under Wine.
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
OutFile "fixture.exe"
Name "Self-extracting archive"
InstallDir "$EXEDIR"
RequestExecutionLevel user
SilentInstall silent
Section
  SetOutPath "$INSTDIR"
  File "readme.txt"
  SetOutPath "$INSTDIR\maps"
  File "maps/e1m1.bsp"
SectionEnd
]])
add_custom_command(OUTPUT ${fixture}/fixture.exe
  COMMAND ${TRELVIK_HOST_MAKENSIS} -V1 fixture.nsi
  WORKING_DIRECTORY ${fixture}
  DEPENDS ${fixture}/fixture.nsi ${fixture}/readme.txt ${fixture}/maps/e1m1.bsp)
add_custom_target(tst_nsisarchivecheck_fixture DEPENDS ${fixture}/fixture.exe)

trelvik_add_windows_test(tst_nsisarchivecheck ${CMAKE_CURRENT_LIST_DIR}/tst_nsisarchivecheck.cpp)
add_dependencies(tst_nsisarchivecheck tst_nsisarchivecheck_fixture)
# Wine shows the host's root as drive Z:.
string(REPLACE "/" "\\\\" fixture_on_z "Z:${fixture}")
target_compile_definitions(tst_nsisarchivecheck PRIVATE "TRELVIK_NSIS_FIXTURE=\"${fixture_on_z}\"")
