# 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu). Test programs run under
# qemu-user (qemu-user package), so ctest and test discovery work on the build machine:
#
#   cmake -S . -B build-aarch64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake \
#         -DSPURSEARCH_TESTS=ON -DSPURSEARCH_PORTABLE_TESTS=ON \
#         -DSPURSEARCH_GTEST_SOURCES=/usr/src/googletest
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(spur_target_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${spur_target_triple}-gcc)
set(CMAKE_CXX_COMPILER ${spur_target_triple}-g++)

# Libraries and headers only from the target's tree, tools from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${spur_target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: where the emulator finds the target's dynamic loader and shared libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${spur_target_triple})
