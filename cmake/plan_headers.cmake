# Boost.Multiprecision (the planner's exact rationals) and toml++ (the plan file's reader):
# header-only and the same for every target, so they are found on the build machine, also by a
# cross build, as CLI11 is. Only their own folders go on a target's include path (through links
# in the build folder), so that a cross build takes none of the build machine's other headers.
find_path(spur_boost_root boost/multiprecision/cpp_int.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(spur_tomlplusplus_root toml++/toml.h NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(spur_boost_include ${PROJECT_BINARY_DIR}/boost)
set(spur_tomlplusplus_include ${PROJECT_BINARY_DIR}/tomlplusplus)
file(MAKE_DIRECTORY ${spur_boost_include} ${spur_tomlplusplus_include})
file(CREATE_LINK ${spur_boost_root}/boost ${spur_boost_include}/boost SYMBOLIC)
file(CREATE_LINK ${spur_tomlplusplus_root}/toml++ ${spur_tomlplusplus_include}/toml++ SYMBOLIC)

# Boost's headers reach whatever includes the planner's, so they are PUBLIC: the rationals are in
# its interface.
function(spur_use_boost target)
  target_include_directories(${target} SYSTEM PUBLIC ${spur_boost_include})
endfunction()

function(spur_use_tomlplusplus target)
  target_include_directories(${target} SYSTEM PRIVATE ${spur_tomlplusplus_include})
endfunction()
