# 64-bit Windows with Debian's mingw-w64 cross compiler in its POSIX-threads flavour
# (g++-mingw-w64-x86-64-posix), whose libstdc++ has std::thread. Programs and tests run under wine
# (wine64 package) through scripts/wine.sh, so ctest works on the build machine:
#
#   cmake -S . -B build-windows --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
#         -DSPURSEARCH_TESTS=ON -DSPURSEARCH_PORTABLE_TESTS=ON \
#         -DSPURSEARCH_GTEST_SOURCES=/usr/src/googletest
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(spur_target_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${spur_target_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${spur_target_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${spur_target_triple}-windres)

# Libraries and headers only from the target's tree, tools from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${spur_target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Runs each program under wine with a prefix of its own beside it in the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine.sh)
