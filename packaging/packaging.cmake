# Install rules and the Debian package: the program, its desktop entry, icon,
# metainfo, manual page and documentation, and CPack's DEB generator with the
# dependencies that dpkg-shlibdeps finds in the program.

include(GNUInstallDirs)

# The package needs only the program and its files built, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(OXBEAM_VERSION 0.1.0)
set(OXBEAM_RELEASE_DATE 2026-12-22)
set(packaging ${CMAKE_CURRENT_LIST_DIR})
set(generated ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# Relocations read-only and bound at start, as Debian's programs link.
target_link_options(oxbeam PRIVATE LINKER:-z,relro LINKER:-z,now)
# The version that --version prints.
target_compile_definitions(oxbeam_shell PRIVATE OXBEAM_VERSION="${OXBEAM_VERSION}")
install(TARGETS oxbeam RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/oxbeam.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/icons/oxbeam.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 256)
  install(FILES ${packaging}/icons/oxbeam-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME oxbeam.png)
endforeach()

configure_file(${packaging}/org.oxbeam.contenteditor.metainfo.xml ${generated}/org.oxbeam.contenteditor.metainfo.xml @ONLY)
install(FILES ${generated}/org.oxbeam.contenteditor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed, without a time stamp.
configure_file(${packaging}/oxbeam.1 ${generated}/oxbeam.1 @ONLY)
add_custom_command(OUTPUT ${generated}/oxbeam.1.gz ${generated}/changelog.gz
  COMMAND gzip -9nc ${generated}/oxbeam.1 > ${generated}/oxbeam.1.gz
  COMMAND gzip -9nc ${packaging}/changelog > ${generated}/changelog.gz
  DEPENDS ${generated}/oxbeam.1 ${packaging}/changelog
  VERBATIM)
add_custom_target(oxbeam_documentation ALL DEPENDS ${generated}/oxbeam.1.gz ${generated}/changelog.gz)
install(FILES ${generated}/oxbeam.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/oxbeam)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME oxbeam)
set(CPACK_PACKAGE_VERSION ${OXBEAM_VERSION})
set(CPACK_PACKAGE_VENDOR "Oxbeam Content Editor developers")
set(CPACK_PACKAGE_CONTACT "Oxbeam Content Editor developers <developers@oxbeam.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "layout editor for forms of controls on a dotted grid")
set(CPACK_PACKAGE_INSTALL_DIRECTORY oxbeam)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_PACKAGE_DESCRIPTION
  "The Oxbeam Content Editor is a small desktop layout editor for forms.
Its main window holds any number of design documents. A click on a kind of
control in the toolbox places one in the middle of the active document; a
press selects a control, and its nine handles move or resize it on the
dotted grid. A click reads a control's bounds into the top bar, and the
right button offers to delete it.")
include(CPack)
