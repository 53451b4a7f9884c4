# What `cmake --install` puts beside the binary (the man page, the systemd
# units, the example environment file, README) and the Debian package that
# `cpack -G DEB` makes of the same install.
include(GNUInstallDirs)

find_program(CANDELA_GZIP gzip REQUIRED)
set(CANDELA_MAN_PAGE ${CMAKE_BINARY_DIR}/man/candela.1)
add_custom_command(
  OUTPUT ${CANDELA_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/candela.1 ${CANDELA_MAN_PAGE}
  COMMAND ${CANDELA_GZIP} -9 -n -f ${CANDELA_MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/candela.1
  VERBATIM)
add_custom_target(candela_man ALL DEPENDS ${CANDELA_MAN_PAGE}.gz)
install(FILES ${CANDELA_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md packaging/candela.default DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The units name the binary and the environment file by the prefix that is
# installed to, which cpack sets only at install time.
install(CODE "set(CANDELA_PACKAGING_DIR \"${CMAKE_SOURCE_DIR}/packaging\")
set(CANDELA_UNIT_BUILD_DIR \"${CMAKE_BINARY_DIR}/packaging\")")
install(SCRIPT cmake/install_units.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME candela)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "CANDELA developers <candela@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "birthday greetings and bulletins for a GT bulletin board")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "CANDELA finds the users of a GT bulletin-board host whose birthday is today, posts each of\n"
    "them a greeting in the host's message base, writes a plain and an ANSI-colour bulletin with\n"
    "their names, and posts the sysop a listing of the day's birthdays. It runs every night from\n"
    "cron or the systemd timer, or by hand in a terminal with a colour status screen.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary loads give the package's dependencies; a static
# binary loads none and depends on nothing.
if(CANDELA_LINKED_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The environment file goes to /etc, outside the prefix, so the package is
# staged with DESTDIR; dpkg keeps a sysop's edits to it as a conffile.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/conffiles)
set(CPACK_STRIP_FILES ON)
include(CPack)
