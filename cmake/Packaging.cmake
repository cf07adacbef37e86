# What a player's copy holds, where it goes, and the .deb that carries it:
#   <prefix>/games/ragnap
#   <prefix>/share/games/ragnap/...            the content (the binary finds it there)
#   <prefix>/share/games/ragnap/fonts/DejaVuSans.ttf: a link to fonts-dejavu-core's copy
#   <prefix>/share/applications/ragnap.desktop
#   <prefix>/share/icons/hicolor/{256x256,512x512}/apps/ragnap.png
#   <prefix>/share/metainfo/io.github.ragnap.ragnap.metainfo.xml
#   <prefix>/share/man/man6/ragnap.6.gz
#   <prefix>/share/doc/ragnap/{copyright,changelog.gz}
set(RAGNAP_APP_ID io.github.ragnap.ragnap)

install(TARGETS ragnap RUNTIME DESTINATION ${RAGNAP_INSTALL_BINDIR})
# content/STYLE.md is the art direction for whoever makes levels, not content.
# The font is the platform's where it has one: the installed content links
# fonts/DejaVuSans.ttf to the system's DejaVu Sans (the same file), and the
# game still reads it through the engine's file layer by its content name.
# The content folder keeps its own copy for the builds that have no system
# font to link to (Android's APK assets, a build tree).
# The link is relative (Debian's rule for a link inside /usr), from
# <prefix>/share/games/ragnap/fonts to <prefix>/share/fonts/truetype/dejavu.
file(RELATIVE_PATH RAGNAP_SYSTEM_FONT ${RAGNAP_INSTALL_FULL_CONTENTDIR}/fonts
     ${CMAKE_INSTALL_FULL_DATADIR}/fonts/truetype/dejavu/DejaVuSans.ttf)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${RAGNAP_INSTALL_CONTENTDIR}
        PATTERN STYLE.md EXCLUDE
        PATTERN DejaVuSans.ttf EXCLUDE
        PATTERN DejaVuSans.LICENSE EXCLUDE)
install(CODE "
  set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${RAGNAP_INSTALL_CONTENTDIR}/fonts\")
  file(MAKE_DIRECTORY \"\${fonts}\")
  file(CREATE_LINK ${RAGNAP_SYSTEM_FONT} \"\${fonts}/DejaVuSans.ttf\" SYMBOLIC)")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ragnap.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/ragnap-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ragnap.png)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/${RAGNAP_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/${RAGNAP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${RAGNAP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed, with no name or time
# stamp in the gzip header (gzip -n), so the package is the same every build.
find_program(RAGNAP_GZIP gzip REQUIRED)
foreach(doc ragnap.6 changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${doc} ${PROJECT_BINARY_DIR}/packaging/${doc} @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    COMMAND ${RAGNAP_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/packaging/${doc}
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${doc})
  list(APPEND RAGNAP_COMPRESSED_DOCS ${PROJECT_BINARY_DIR}/packaging/${doc}.gz)
endforeach()
add_custom_target(ragnap_docs ALL DEPENDS ${RAGNAP_COMPRESSED_DOCS})
install(FILES ${PROJECT_BINARY_DIR}/packaging/ragnap.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# What lintian would say that is meant: see the file.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ragnap)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ragnap)
set(CPACK_PACKAGE_VENDOR "ragnap")
set(CPACK_PACKAGE_CONTACT "ragnap developers <ragnap@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "floppy ragdoll physics puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Touch a limb of a floppy ragdoll sleeper and drag it through the air on a
spring to solve little physics puzzles: the head onto the pillow, the hand to
the teddy, the whole sleeper onto the futon.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ragnap)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary links (SDL2, Bullet, GLES, spdlog, fmt...)
# become Depends through dpkg-shlibdeps, with the font the content links to;
# the GL driver is loaded at run time (a window needs it, --headless does
# not), so it is only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
