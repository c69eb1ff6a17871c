# What `cmake --install` puts in place on Windows and what `cpack -G ZIP` packs, all in one
# folder: every program of spur_programs, its manual page as plain text (Windows has no man),
# the README with doc/ beside it (its picture and the pages it links), the changelog and the
# licence.
set(doc ${PROJECT_BINARY_DIR}/doc)
set(spur_manual_texts "")
foreach(program IN LISTS spur_programs)
  set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
  set(script ${PROJECT_SOURCE_DIR}/cmake/doc_file.cmake)
  add_custom_command(OUTPUT ${doc}/${program}.txt
    COMMAND ${CMAKE_COMMAND} -DKIND=text -DSOURCE=${page} -DOUTPUT=${doc}/${program}.txt
            -P ${script}
    DEPENDS ${page} ${script}
    COMMENT "Making ${doc}/${program}.txt"
    VERBATIM)
  list(APPEND spur_manual_texts ${doc}/${program}.txt)
endforeach()
add_custom_target(spur_manual_texts ALL DEPENDS ${spur_manual_texts})

install(TARGETS ${spur_programs} RUNTIME DESTINATION .)
install(FILES ${spur_manual_texts} README.md CHANGELOG.md DESTINATION .)
install(DIRECTORY doc DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "spursearch developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
