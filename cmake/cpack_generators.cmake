# Read by cpack for each generator it runs (CPACK_PROJECT_CONFIG_FILE).
#
# DEB, the Debian package, from the usual build: its binary is linked
# against glibc, and the package depends on the libc6 it needs.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_CANDELA_LINKED_STATIC)
  message(FATAL_ERROR "The Debian package is made from a build without CANDELA_STATIC "
                      "(cmake --preset release)")
endif()
#
# TGZ, the portable archive, from a build with CANDELA_STATIC: the tree of
# an install to /usr/local under one top directory,
# candela-VERSION-linux-PROCESSOR/, to be unpacked with
#   tar -xzf candela-VERSION-linux-PROCESSOR.tar.gz -C /usr/local --strip-components=1
# Its units name /usr/local/bin/candela and /usr/local/etc/default/candela.
if(CPACK_GENERATOR STREQUAL "TGZ")
  if(NOT CPACK_CANDELA_LINKED_STATIC)
    message(FATAL_ERROR "The portable archive is made from a build configured with "
                        "-DCANDELA_STATIC=ON (cmake --preset portable)")
  endif()
  set(CPACK_SET_DESTDIR OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME "candela-${CPACK_PACKAGE_VERSION}-linux-${CPACK_CANDELA_PROCESSOR}")
  set(CPACK_CUSTOM_INSTALL_VARIABLES "CANDELA_UNITS_PREFIX=/usr/local")
endif()
