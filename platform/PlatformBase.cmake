# The Qt-free part of the platform layer, in one list shared by the build
# (platform/CMakeLists.txt) and the Windows cross-compile check
# (platform/windows-check/): each file named *_${TRELVIK_PLATFORM_SUFFIX}.cpp
# has a twin for the other system, and both compile.
set(TRELVIK_PLATFORM_BASE_SOURCES
  ArgumentQuoting.h
  ArchiverTools.h ArchiverTools_${TRELVIK_PLATFORM_SUFFIX}.cpp
  ChildRun.h ChildRun_${TRELVIK_PLATFORM_SUFFIX}.cpp
  EndWithParent.h EndWithParent_${TRELVIK_PLATFORM_SUFFIX}.cpp
  FileChanges.h FileChanges_${TRELVIK_PLATFORM_SUFFIX}.cpp
  FileStatus.h FileStatus_${TRELVIK_PLATFORM_SUFFIX}.cpp
  FolderNames.h FolderNames_${TRELVIK_PLATFORM_SUFFIX}.cpp
  ProgramArguments.h ProgramArguments_${TRELVIK_PLATFORM_SUFFIX}.cpp
  ProgramLookup.h ProgramLookup.cpp ProgramLookup_${TRELVIK_PLATFORM_SUFFIX}.cpp
  RenameNoReplace.h RenameNoReplace_${TRELVIK_PLATFORM_SUFFIX}.cpp
  ShortenedPath.h
  UpperCase.h UpperCase_${TRELVIK_PLATFORM_SUFFIX}.cpp
  UsableProcessors.h UsableProcessors_${TRELVIK_PLATFORM_SUFFIX}.cpp
  Utf8Wide_win.h)
