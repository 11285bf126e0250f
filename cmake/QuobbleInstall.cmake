# `cmake --install build/release --prefix P [--strip]` puts the game and its tools in P/bin and
# their assets in P/share/quobble/assets, where the game looks first, beside its own binary; CPack
# (`cpack --config build/release/CPackConfig.cmake`) makes a .deb of the same, stripped.
include(GNUInstallDirs)


install(TARGETS quobble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION ${CMAKE_INSTALL_DATADIR}/quobble/assets)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/quobble.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 192 512)
  install(FILES "${CMAKE_SOURCE_DIR}/web/icon-${size}.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quobble.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quobble)
set(CPACK_PACKAGE_VENDOR "Quobble")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual physics game: launch the ball into the goal, fill the jigsaw board")
set(CPACK_PACKAGE_CONTACT "Quobble <support@quobble.example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries the binaries link, as Debian names them
# Loaded at run time, so not among the linked ones.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 | libcurl3-gnutls")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
include(CPack)
