# The Debian package (make package): the program, its desktop entry, icons and list types, its manual
# page and the files Debian asks of every package. CPack writes it to dist/.
include(GNUInstallDirs)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGE_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)

set(ICON_DIR ${PACKAGE_BUILD_DIR}/icons)
set(ICON_SIZES 16 32 48 64 128 256)
list(TRANSFORM ICON_SIZES REPLACE "(.+)" "${ICON_DIR}/\\1x\\1/apps/orvanta.png" OUTPUT_VARIABLE ICON_FILES)
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND ${PACKAGING_DIR}/render_icons.sh ${CMAKE_SOURCE_DIR}/web/assets/Orvanta.ico
          ${CMAKE_SOURCE_DIR}/web/assets/icon.png ${ICON_DIR}
  DEPENDS ${PACKAGING_DIR}/render_icons.sh ${CMAKE_SOURCE_DIR}/web/assets/Orvanta.ico ${CMAKE_SOURCE_DIR}/web/assets/icon.png
  COMMENT "Rendering the package's icons" VERBATIM)

# Debian keeps the changelog and the manual page compressed, without a name or time in the header.
string(TIMESTAMP PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PACKAGING_DIR}/changelog.in ${PACKAGE_BUILD_DIR}/changelog @ONLY)
foreach(source IN ITEMS ${PACKAGE_BUILD_DIR}/changelog ${PACKAGING_DIR}/orvanta.1)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${PACKAGE_BUILD_DIR}/${name}.gz
    COMMAND sh -c "gzip -9n <'${source}' >'${PACKAGE_BUILD_DIR}/${name}.gz'"
    DEPENDS ${source} VERBATIM)
  list(APPEND COMPRESSED_FILES ${PACKAGE_BUILD_DIR}/${name}.gz)
endforeach()
add_custom_target(package_files ALL DEPENDS ${ICON_FILES} ${COMPRESSED_FILES})

install(TARGETS orvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PACKAGING_DIR}/orvanta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_DIR}/orvanta-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME orvanta.xml)
install(DIRECTORY ${ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PACKAGE_BUILD_DIR}/orvanta.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_DIR}/copyright ${PACKAGE_BUILD_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvanta maintainers <maintainers@users.noreply.c-seed-56608566.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the channel lists of Velmora satellite receivers")
set(CPACK_PACKAGE_DESCRIPTION "Orvanta opens a list taken from a Velmora receiver (an XML pair, a CHL/BIN
file or an NSVC database), edits its satellites, transponders, channels and
favourite groups, checks and repairs it, and saves it back in the form the
receiver accepts.")
# The libraries come from dpkg-shlibdeps; the rest is what the program starts or draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "chromium | microsoft-edge-stable | google-chrome-stable, zenity, fonts-noto-color-emoji, fonts-noto-ui-core")
# Only the update offer opens the maker's download page in the user's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
