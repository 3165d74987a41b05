# The Windows packages (make windows): dist/Orvanta-<version>-windows-x64.zip, the program and a
# short read-me, and the installer dist/Orvanta-<version>-windows-x64-setup.exe made with NSIS.
set(WINDOWS_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packaging)
set(WINDOWS_PACKAGE_NAME Orvanta-${PROJECT_VERSION}-windows-x64)
set(DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in ${WINDOWS_PACKAGE_DIR}/zip/README.txt @ONLY NEWLINE_STYLE CRLF)
find_program(MAKENSIS makensis REQUIRED)

add_custom_command(
  OUTPUT ${DIST_DIR}/${WINDOWS_PACKAGE_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvanta> ${WINDOWS_PACKAGE_DIR}/zip/orvanta.exe
  COMMAND ${CMAKE_COMMAND} -E chdir ${WINDOWS_PACKAGE_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${DIST_DIR}/${WINDOWS_PACKAGE_NAME}.zip --format=zip orvanta.exe README.txt
  DEPENDS orvanta ${WINDOWS_PACKAGE_DIR}/zip/README.txt
  COMMENT "Packing ${WINDOWS_PACKAGE_NAME}.zip" VERBATIM)
add_custom_command(
  OUTPUT ${DIST_DIR}/${WINDOWS_PACKAGE_NAME}-setup.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DEXE=$<TARGET_FILE:orvanta>
          -DREADME=${WINDOWS_PACKAGE_DIR}/zip/README.txt -DICON=${CMAKE_SOURCE_DIR}/web/assets/Orvanta.ico
          -DOUTFILE=${DIST_DIR}/${WINDOWS_PACKAGE_NAME}-setup.exe ${CMAKE_SOURCE_DIR}/packaging/windows/installer.nsi
  DEPENDS orvanta ${WINDOWS_PACKAGE_DIR}/zip/README.txt ${CMAKE_SOURCE_DIR}/packaging/windows/installer.nsi
  COMMENT "Making the installer ${WINDOWS_PACKAGE_NAME}-setup.exe" VERBATIM)
add_custom_target(windows_packages DEPENDS ${DIST_DIR}/${WINDOWS_PACKAGE_NAME}.zip ${DIST_DIR}/${WINDOWS_PACKAGE_NAME}-setup.exe)
