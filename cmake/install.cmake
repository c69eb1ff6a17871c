# What `cmake --install` puts in place and what `cpack -G DEB` packs: every program of
# spur_programs with its manual page, and the README.
include(GNUInstallDirs)

install(TARGETS ${spur_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program IN LISTS spur_programs)
  install(FILES man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(SPURSEARCH_MAINTAINER "spursearch developers <spursearch@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "spursearch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SPURSEARCH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries the installed programs link and names their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long text of the Description field; CPack puts the summary line above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "An interactive terminal program for radio engineers. Given the RF band of
interest, the LO and IF sweep ranges, the LO and IF harmonic counts and one
frequency step, it visits every combination of LO harmonic N, IF harmonic M,
LO and IF frequency, computes RF = N*LO + M*IF in single precision and lists
every product strictly inside the band, on an 80x25 screen and in a
TAB-separated results file. spurchart, beside it, prints the spur families
of a results file as a table and draws their spur chart as SVG.")
include(CPack)
