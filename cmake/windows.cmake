# What a Windows build needs beyond its toolchain file. Included from CMakeLists.txt before the
# targets; other systems have hardening.cmake.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  return()
endif()

# Each program stands alone: the C++ runtime, GCC's support library and the POSIX threads under
# std::thread are linked in, so that a user's machine needs nothing but Windows and its own C
# runtime (msvcrt.dll).
add_link_options(-static)

# GCC for mingw-w64 cannot align the stack beyond the 16 bytes Windows keeps (GCC bug 54412), so
# an AVX2 or AVX-512 kernel that spills a 32- or 64-byte vector to the stack with an aligned move
# can fault. The assembler encodes every aligned vector move as its unaligned twin, which is as
# fast on aligned data.
add_compile_options(-Wa,-muse-unaligned-vector-move)
