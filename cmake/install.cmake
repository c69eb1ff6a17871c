# What `cmake --install` puts in place and what `cpack -G DEB` packs: every program of
# spur_programs with its manual page, the README with doc/ beside it (its picture and the pages it
# links), the changelog and the licence as Debian's copyright file; and, in the package alone,
# lintian's overrides.
include(GNUInstallDirs)

set(SPURSEARCH_MAINTAINER "spursearch developers <spursearch@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# spur_doc_file(KIND SOURCE OUTPUT): OUTPUT made from SOURCE by cmake/doc_file.cmake at build
# time, whenever SOURCE or the script changes.
set(spur_doc_files "")
function(spur_doc_file kind source output)
  set(script ${PROJECT_SOURCE_DIR}/cmake/doc_file.cmake)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DKIND=${kind} -DSOURCE=${source} -DOUTPUT=${output}
            -DPACKAGE=${PROJECT_NAME} -DMAINTAINER=${SPURSEARCH_MAINTAINER} -P ${script}
    DEPENDS ${source} ${script}
    COMMENT "Making ${output}"
    VERBATIM)
  set(spur_doc_files ${spur_doc_files} ${output} PARENT_SCOPE)
endfunction()

set(doc ${PROJECT_BINARY_DIR}/doc)
install(TARGETS ${spur_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program IN LISTS spur_programs)
  spur_doc_file(manual ${PROJECT_SOURCE_DIR}/man/${program}.1 ${doc}/${program}.1.gz)
  install(FILES ${doc}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
spur_doc_file(changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${doc}/changelog.gz)
spur_doc_file(copyright ${PROJECT_SOURCE_DIR}/LICENSE ${doc}/copyright)
install(FILES README.md ${doc}/changelog.gz ${doc}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY doc DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(spur_doc_files ALL DEPENDS ${spur_doc_files})

# Only the package: lintian reads them from there, and they mean nothing to cmake --install.
install(FILES cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${PROJECT_NAME} COMPONENT debian EXCLUDE_FROM_ALL)

# Stripped, as the package is, also of the compilers' version texts (.comment), which nothing
# reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${spur_programs})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "spursearch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package of both components, the overrides' included.
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SPURSEARCH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries the installed programs link and names their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package check reads the programs it must find in the package from CPackConfig.cmake.
set(CPACK_SPUR_PROGRAMS ${spur_programs})
# The long text of the Description field; CPack puts the summary line above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "An interactive terminal program for radio engineers. Given the RF band of
interest, the LO and IF sweep ranges, the LO and IF harmonic counts and one
frequency step, it visits every combination of LO harmonic N, IF harmonic M,
LO and IF frequency, computes RF = N*LO + M*IF in single precision and lists
every product strictly inside the band, on an 80x25 screen and in a
TAB-separated results file. spursweep runs the same search from its command
line and writes the same results file, for scripts. spurchart, beside them,
prints the spur families of a results file as a table and draws their spur
chart as SVG. spurplan, the frequency planner, gives the exact spur-free IF
zones of a tuned channel from a plan file, with the mixer's spur levels and
the RF filter's rejection.")
include(CPack)
