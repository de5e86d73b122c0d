# The Debian package: `cpack -G DEB` in the build folder packs the installed
# tree with what a distribution asks for beside the programs: the licence as a
# machine-readable copyright file, a Debian changelog, the manual page, the
# AppStream metainfo, stripped binaries and dependencies computed from them.
# The data files live in dist/.

# Where the project lives on the web: AppStream wants a homepage and the
# screenshot as an http(s) address. Set these when publishing elsewhere.
set(TRELVIK_HOMEPAGE "https://trelvik.example.org" CACHE STRING "Project homepage (AppStream)")
set(TRELVIK_SCREENSHOT_URL "https://trelvik.example.org/screenshot.png"
  CACHE STRING "Address of docs/screenshot.png as published (AppStream)")
set(TRELVIK_APPSTREAM_ID org.example.trelvik)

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
Upstream-Contact: Trelvik developers <trelvik@users.noreply.example>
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

set(CPACK_PACKAGE_NAME trelvik)
set(CPACK_PACKAGE_VENDOR "Trelvik developers")
set(CPACK_PACKAGE_CONTACT "Trelvik developers <trelvik@users.noreply.example>")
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
that unpacks the item beside itself.

It knows map files (*.bsp) for either game, Quake modifications (folders
holding progs.dat) and Quake 2 modifications (folders holding gamex86.dll).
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
# On a Wayland desktop the window runs through XWayland, or natively with
# Qt's Wayland plugin; screen readers reach Qt through the AT-SPI bus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xwayland, qt6-wayland, at-spi2-core")
include(CPack)
