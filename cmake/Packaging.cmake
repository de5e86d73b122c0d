# `cpack -G DEB` in the build folder makes a Debian package of the installed tree.
set(CPACK_PACKAGE_NAME trelvik)
set(CPACK_PACKAGE_VENDOR "Trelvik developers")
set(CPACK_PACKAGE_CONTACT "Trelvik developers <trelvik@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find Quake maps and MODs and pack each into a self-extracting archive")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), qt6-qpa-plugins, libc6, libstdc++6, 7zip, p7zip-full, nsis, fonts-comic-neue")
include(CPack)
