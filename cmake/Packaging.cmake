# What a player's copy holds, where it goes, and the .deb that carries it:
#   <prefix>/bin/ragnap
#   <prefix>/share/ragnap/...                  the content (the binary finds it there)
#   <prefix>/share/applications/ragnap.desktop
#   <prefix>/share/icons/hicolor/{256x256,512x512}/apps/ragnap.png
#   <prefix>/share/metainfo/io.github.ragnap.ragnap.metainfo.xml
set(RAGNAP_APP_ID io.github.ragnap.ragnap)

install(TARGETS ragnap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${RAGNAP_INSTALL_CONTENTDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ragnap.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/ragnap-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ragnap.png)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/${RAGNAP_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/${RAGNAP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${RAGNAP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ragnap)
set(CPACK_PACKAGE_VENDOR "ragnap")
set(CPACK_PACKAGE_CONTACT "ragnap developers <ragnap@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Touch a limb of a floppy ragdoll sleeper and drag it through the air on a
spring to solve little physics puzzles: the head onto the pillow, the hand to
the teddy, the whole sleeper onto the futon.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ragnap)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary links (SDL2, Bullet, GLES, spdlog, fmt...)
# become Depends through dpkg-shlibdeps; the GL driver is loaded at run time
# (a window needs it, --headless does not), so it is only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
