# CLI11, the command-line parser of spurchart and spursweep: header-only and the same for every
# target, so it is found on the build machine, also by a cross build. Only its own folder goes on
# a target's include path (through a link in the build folder), so that a cross build takes none
# of the build machine's other headers.
find_path(spur_cli11_root CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(spur_cli11_include ${PROJECT_BINARY_DIR}/cli11)
file(MAKE_DIRECTORY ${spur_cli11_include})
file(CREATE_LINK ${spur_cli11_root}/CLI ${spur_cli11_include}/CLI SYMBOLIC)

function(spur_use_cli11 target)
  target_include_directories(${target} SYSTEM PRIVATE ${spur_cli11_include})
endfunction()
