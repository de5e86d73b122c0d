# The Debian package: `cpack -G DEB` in the build folder packs the installed
# tree with what a distribution asks for beside the programs: the licence as a
# machine-readable copyright file, a Debian changelog, the manual page, the
# AppStream metainfo, stripped binaries and dependencies computed from them.
# The data files live in dist/.

# Where the project lives on the web and who answers for the package:
# AppStream wants a homepage and the screenshot as an http(s) address, Debian
# a maintainer with an e-mail address. Set these when publishing.
set(TRELVIK_HOMEPAGE "https://trelvik.example.org" CACHE STRING "Project homepage (AppStream, Debian)")
set(TRELVIK_SCREENSHOT_URL "https://trelvik.example.org/screenshot.png"
  CACHE STRING "Address of docs/screenshot.png as published (AppStream)")
set(TRELVIK_MAINTAINER "Trelvik developers <trelvik@users.noreply.example>"
  CACHE STRING "Maintainer of the Debian package: name <e-mail>")
set(TRELVIK_APPSTREAM_ID org.example.trelvik)

# Addresses in the domains kept for examples (RFC 2606: .example,
# example.org/.com/.net) reach no one: say so at every configure, loudly,
# until they are replaced. The changelog's signature is checked too.
set(_trelvik_placeholder_regex "[@./]([a-z0-9-]+\\.)*(example|example\\.(org|com|net))([/>:]|$)")
set(_trelvik_placeholders)
foreach(variable TRELVIK_MAINTAINER TRELVIK_HOMEPAGE TRELVIK_SCREENSHOT_URL)
  if("${${variable}}" MATCHES "${_trelvik_placeholder_regex}")
    list(APPEND _trelvik_placeholders "  ${variable} = ${${variable}}")
  endif()
endforeach()
file(STRINGS ${CMAKE_SOURCE_DIR}/dist/changelog.Debian _trelvik_signatures REGEX "^ -- ")
foreach(line IN LISTS _trelvik_signatures)
  if(line MATCHES "${_trelvik_placeholder_regex}")
    list(APPEND _trelvik_placeholders "  dist/changelog.Debian is signed by: ${line}")
    break()
  endif()
endforeach()
if(_trelvik_placeholders)
  list(JOIN _trelvik_placeholders "\n" _trelvik_placeholder_text)
  message(WARNING "Placeholder addresses are in place; the package and its metadata will name "
    "addresses that reach no one:\n${_trelvik_placeholder_text}\n"
    "Set the variables when configuring (-DTRELVIK_MAINTAINER=\"Name <mail@host>\" ...) and sign "
    "the changelog with the maintainer's address before publishing.")
endif()

set(TRELVIK_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(TRELVIK_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
set(TRELVIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/trelvik)

# debian/copyright in the machine-readable format, made from LICENSE so the
# two never disagree. Empty lines of the licence text become " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE TRELVIK_LICENSE_TEXT)
string(REGEX REPLACE "^MIT License\n\n" "" TRELVIK_LICENSE_TEXT "${TRELVIK_LICENSE_TEXT}")
string(REGEX REPLACE "^Copyright \\(c\\) [^\n]*\n\n" "" TRELVIK_LICENSE_BODY "${TRELVIK_LICENSE_TEXT}")
string(STRIP "${TRELVIK_LICENSE_BODY}" TRELVIK_LICENSE_BODY)
string(REPLACE "\n\n" "\n.\n" TRELVIK_LICENSE_BODY "${TRELVIK_LICENSE_BODY}")
string(REPLACE "\n" "\n " TRELVIK_LICENSE_BODY "${TRELVIK_LICENSE_BODY}")
file(WRITE ${TRELVIK_DIST_OUT}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Trelvik
Upstream-Contact: ${TRELVIK_MAINTAINER}
Source: ${TRELVIK_HOMEPAGE}

Files: *
Copyright: 2026 The Trelvik developers
License: Expat

License: Expat
 ${TRELVIK_LICENSE_BODY}
")

configure_file(${TRELVIK_DIST_DIR}/trelvik.metainfo.xml.in
  ${TRELVIK_DIST_OUT}/${TRELVIK_APPSTREAM_ID}.metainfo.xml @ONLY)

# Compressed the way Debian wants them: best compression, no name or time
# stamp inside, so the same sources give the same bytes.
find_program(TRELVIK_GZIP gzip REQUIRED)
set(TRELVIK_GZIPPED)
foreach(pair "${TRELVIK_DIST_DIR}/changelog.Debian;changelog.Debian.gz" "${TRELVIK_MANPAGE};trelvik.1.gz")
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${TRELVIK_DIST_OUT}/${output}
    COMMAND ${TRELVIK_GZIP} -9 -n -c ${source} > ${TRELVIK_DIST_OUT}/${output}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND TRELVIK_GZIPPED ${TRELVIK_DIST_OUT}/${output})
endforeach()
add_custom_target(trelvik_dist_files ALL DEPENDS ${TRELVIK_GZIPPED})
add_dependencies(trelvik_dist_files trelvik_cli_docs) # the manual page is written from cli/

install(FILES ${TRELVIK_DIST_OUT}/copyright ${TRELVIK_DIST_OUT}/changelog.Debian.gz
  DESTINATION ${TRELVIK_DOC_DIR})
install(FILES ${TRELVIK_DIST_OUT}/trelvik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TRELVIK_DIST_OUT}/${TRELVIK_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The shipped programs carry no .comment section (the compiler's version
# strings), as Debian's own stripping leaves them: after the install has
# put (and, for a package, stripped) them in place.
if(CMAKE_OBJCOPY)
  set(TRELVIK_OBJCOPY ${CMAKE_OBJCOPY})
else()
  find_program(TRELVIK_OBJCOPY objcopy REQUIRED)
endif()
install(CODE "
  foreach(program \"${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:trelvik>\"
                  \"${TRELVIK_STANDIN_INSTALLDIR}/$<TARGET_FILE_NAME:trelvik_standin>\")
    execute_process(COMMAND \"${TRELVIK_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"objcopy could not remove .comment from \${program}\")
    endif()
  endforeach()")

# Debian's place for a package's private programs is /usr/lib/<package>,
# which policy allows beside /usr/libexec; lintian's experimental check
# that wants every such program in /usr/libexec is answered here.
if(TRELVIK_STANDIN_INSTALLDIR STREQUAL "lib/trelvik")
  file(WRITE ${TRELVIK_DIST_OUT}/lintian-overrides
"# The stand-in archiver is Trelvik's own program, run by it alone: Debian
# keeps such programs in /usr/lib/<package> (policy 9.1.1).
trelvik: executable-in-usr-lib [usr/lib/trelvik/rar]
# Lintian reads the programs' bytes as words: some byte sequences of the
# stand-in's machine code spell a misspelt English word (\"folL\"). It is
# no text anyone reads.
trelvik: spelling-error-in-binary * [usr/lib/trelvik/rar]
")
  install(FILES ${TRELVIK_DIST_OUT}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME trelvik)
endif()

# The same tree packs to the same bytes: every file in the package carries
# the time of the latest changelog entry (or $SOURCE_DATE_EPOCH when the
# builder sets one; the last commit's time when there is no changelog date),
# which cpack writes into the archives in place of the install's times.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TRELVIK_DIST_DIR}/changelog.Debian)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TRELVIK_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_program(TRELVIK_DPKG_PARSECHANGELOG dpkg-parsechangelog)
  if(TRELVIK_DPKG_PARSECHANGELOG)
    execute_process(COMMAND ${TRELVIK_DPKG_PARSECHANGELOG} -l ${TRELVIK_DIST_DIR}/changelog.Debian -STimestamp
      OUTPUT_VARIABLE TRELVIK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT TRELVIK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE TRELVIK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT TRELVIK_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No date for the package's files: neither SOURCE_DATE_EPOCH, nor the date of "
    "dist/changelog.Debian's latest entry (dpkg-parsechangelog), nor git gives one.")
endif()
# What the build generates is dated alike: Qt's resource compiler writes
# each file's time into the program unless SOURCE_DATE_EPOCH says another.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
  "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TRELVIK_SOURCE_DATE_EPOCH}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in
  ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)

set(CPACK_PACKAGE_NAME trelvik)
set(CPACK_PACKAGE_VENDOR "Trelvik developers")
set(CPACK_PACKAGE_CONTACT "${TRELVIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pack Quake maps and MODs into self-extracting archives")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision: the changelog's latest entry must carry this version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRELVIK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Trelvik finds the game content of Quake and Quake 2 on your disks and packs
each chosen item into one self-extracting archive, a single runnable file
that unpacks the item: an archive for Windows into the folder it lies in, an
archive for Linux into the current folder of the shell that runs it.

It knows map files (*.bsp) for either game, Quake modifications (folders
holding progs.dat) and Quake 2 modifications (folders holding a game library
such as gamex86.dll).
Search a folder tree in the window, choose the items and an output folder,
and convert; or do the same from the command line without a display
(trelvik find, trelvik pack).

Archives are made with 7-Zip for Linux, or with NSIS for Windows. An
existing archive is never replaced, and every failure says why and where
its files now lie.")
# The libraries come from the binaries (dpkg-shlibdeps); the programs and
# files Trelvik runs or loads by name are added here: the Qt platform plugins,
# 7-Zip and its console module for the archives, NSIS for the Windows target,
# and the font the window asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, 7zip, p7zip-full, nsis, fonts-comic-neue")
# Screen readers reach a Widgets program through the AT-SPI bus. On a
# Wayland desktop the window runs through XWayland, which such desktops
# bring along, or natively with Qt's Wayland plugin: both only suggested,
# as they pull in Qt Quick and an X server of their own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland, xwayland")
include(CPack)
