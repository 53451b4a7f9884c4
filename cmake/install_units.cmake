# Install-time part of the install rules: the systemd units and the
# environment file they read, for the prefix being installed to. Under /usr
# (the package) the environment file is /etc/default/candela, and lintian's
# overrides for the package go with it. The portable archive is staged in a
# directory of its own and sets CANDELA_UNITS_PREFIX to the prefix it is
# meant to be unpacked into, which its units name.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sysconf_dir /etc)
else()
  set(sysconf_dir ${CMAKE_INSTALL_PREFIX}/etc)
endif()
set(CANDELA_BINARY ${CMAKE_INSTALL_PREFIX}/bin/candela)
set(CANDELA_ENVIRONMENT_FILE ${sysconf_dir}/default/candela)
if(DEFINED CANDELA_UNITS_PREFIX)
  set(CANDELA_BINARY ${CANDELA_UNITS_PREFIX}/bin/candela)
  set(CANDELA_ENVIRONMENT_FILE ${CANDELA_UNITS_PREFIX}/etc/default/candela)
endif()
configure_file(${CANDELA_PACKAGING_DIR}/candela.service.in ${CANDELA_UNIT_BUILD_DIR}/candela.service
               @ONLY)
file(INSTALL ${CANDELA_UNIT_BUILD_DIR}/candela.service ${CANDELA_PACKAGING_DIR}/candela.timer
     DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)

# A sysop's own environment file is never overwritten by a later install.
if(EXISTS "$ENV{DESTDIR}${sysconf_dir}/default/candela")
  message(STATUS "Kept: $ENV{DESTDIR}${sysconf_dir}/default/candela")
else()
  file(INSTALL ${CANDELA_PACKAGING_DIR}/candela.default DESTINATION ${sysconf_dir}/default
       RENAME candela)
endif()

if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(INSTALL ${CANDELA_PACKAGING_DIR}/lintian-overrides
       DESTINATION ${CMAKE_INSTALL_PREFIX}/share/lintian/overrides RENAME candela)
endif()
