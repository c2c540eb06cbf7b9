# What a Debian system expects beside the program: the copyright file, the
# changelog, the manual page and the AppStream metadata; and the package that
# cpack makes from the installed tree.

set(jezdomat_docdir ${CMAKE_INSTALL_DATADIR}/doc/jezdomat)

# The changelog names the version that the package carries.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^jezdomat \\(${JEZDOMAT_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}', "
    "not with version ${JEZDOMAT_PACKAGE_VERSION}")
endif()

# The manual page and the AppStream metadata name the version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/jezdomat.1.in
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/jezdomat.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/com.example.jezdomat.metainfo.xml.in
  ${CMAKE_CURRENT_BINARY_DIR}/packaging/com.example.jezdomat.metainfo.xml @ONLY)

# Debian wants the changelog and the manual page compressed to the full, and
# without the time stamp, so that the same source gives the same package.
set(compressed_docs)
foreach(doc ${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/jezdomat.1)
  get_filename_component(name ${doc} NAME)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${doc} ${gz}
    DEPENDS ${doc}
    VERBATIM)
  list(APPEND compressed_docs ${gz})
endforeach()
add_custom_target(compressed_docs DEPENDS ${compressed_docs})
# Made with the program, so that a build of the program alone (as ./run.sh
# builds it) can be installed and packaged.
add_dependencies(jezdomat compressed_docs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${jezdomat_docdir})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${jezdomat_docdir})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/jezdomat.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/com.example.jezdomat.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The map data's own notice goes with the program that shows the map drawn
# from it.
install(FILES tools/drawmap/data/LICENSE DESTINATION ${jezdomat_docdir}
  RENAME LICENSE.map-data)

set(CPACK_PACKAGE_NAME jezdomat)
set(CPACK_PACKAGE_VERSION ${JEZDOMAT_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Tým Jezdomatu")
set(CPACK_PACKAGE_CONTACT "Tým Jezdomatu <jezdomat@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the costs of car journeys")
set(CPACK_PACKAGE_DESCRIPTION
"Jezdomat is a small desktop calculator for the costs of car journeys, with a
Czech user interface. From the fuel consumption, the fuel price, the
kilometres, the number of trips and of travellers, further costs and a fare
to compare with, it shows the fuel used, the distance, the cost per
kilometre, each traveller's share and the total price in Czech crowns, and
saves or prints the results as a short report.

Further pages compute the range of a tank, the consumption between two
fill-ups and the distance between two odometer readings, and list the
international vehicle codes and the letters of the Czech regions beside a map
of the Czech Republic.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/folderpermissions.cmake)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries it links: the faces that stand in for the layout's
# fonts, and Qt's translations for its dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://jezdomat.example.com)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
