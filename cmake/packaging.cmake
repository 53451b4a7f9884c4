# What `cmake --install` puts beside the binary (the man page, the systemd
# units, the example environment file and candela.cfg, README with its
# pictures, the copyright and the changelog) and the Debian package that
# `cpack -G DEB` makes of the same install.
include(GNUInstallDirs)

# A file installed gzipped with no name or time stamp in it, as Debian wants
# a man page and a changelog: SOURCE gives BUILD_NAME.gz in the build tree.
find_program(CANDELA_GZIP gzip REQUIRED)
set(CANDELA_GZIPPED)
function(candela_gzipped source build_name)
  set(copy ${CMAKE_BINARY_DIR}/gzipped/${build_name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${CANDELA_GZIP} -9 -n -f ${copy}
    DEPENDS ${source}
    VERBATIM)
  set(CANDELA_GZIPPED ${CANDELA_GZIPPED} ${copy}.gz PARENT_SCOPE)
endfunction()
candela_gzipped(${CMAKE_SOURCE_DIR}/docs/candela.1 candela.1)
candela_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog changelog.Debian)
add_custom_target(candela_gzipped ALL DEPENDS ${CANDELA_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/gzipped/candela.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# README links its pictures as docs/NAME.png: they go beside it so.
file(GLOB CANDELA_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES README.md packaging/candela.default packaging/copyright
              ${CMAKE_BINARY_DIR}/gzipped/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CANDELA_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES packaging/candela.cfg DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The units name the binary and the environment file by the prefix that is
# installed to, which cpack sets only at install time.
install(CODE "set(CANDELA_PACKAGING_DIR \"${CMAKE_SOURCE_DIR}/packaging\")
set(CANDELA_UNIT_BUILD_DIR \"${CMAKE_BINARY_DIR}/packaging\")")
install(SCRIPT cmake/install_units.cmake)

# The Debian package (cpack -G DEB) is made from the usual build; the
# portable archive (cpack -G TGZ, see cmake/cpack_generators.cmake) from a
# build with CANDELA_STATIC. Plain cpack makes the one the build is for.
if(CANDELA_LINKED_STATIC)
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_generators.cmake)
set(CPACK_CANDELA_LINKED_STATIC ${CANDELA_LINKED_STATIC})
string(TOLOWER ${CMAKE_SYSTEM_PROCESSOR} CPACK_CANDELA_PROCESSOR)
set(CPACK_PACKAGE_NAME candela)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "CANDELA developers <candela@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "birthday greetings and bulletins for a GT bulletin board")
# Wrapped within 80 columns, as the package's description is shown.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "CANDELA finds the users of a GT bulletin-board host whose birthday is\n"
    "today, posts each of them a greeting in the host's message base, writes a\n"
    "plain and an ANSI-colour bulletin with their names, and posts the sysop a\n"
    "listing of the day's birthdays. It runs every night from cron or the\n"
    "systemd timer, or by hand in a terminal with a colour status screen.\n"
    ".\n"
    "The timer is installed but not enabled: enable it once the board is\n"
    "configured, as candela(1) shows.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary loads give the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's version is the first line of its changelog, as in Debian:
# the program's version and the package's revision.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog CANDELA_CHANGELOG_TOP LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
if(NOT CANDELA_CHANGELOG_TOP MATCHES "^candela \\(([^()-]+)-([^()-]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: no 'candela (VERSION-REVISION) ' on its first line")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog is of version ${CMAKE_MATCH_1}, not ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The environment file goes to /etc, outside the prefix, so the package is
# staged with DESTDIR; dpkg keeps a sysop's edits to it as a conffile.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
# The maintainer scripts tell systemd of the units and take the timer's
# links away again, as dh_installsystemd's do; the timer is not enabled.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/conffiles ${CMAKE_SOURCE_DIR}/packaging/postinst
    ${CMAKE_SOURCE_DIR}/packaging/prerm ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
