# What a Windows build needs beyond its toolchain file. Included from CMakeLists.txt before the
# targets; other systems have hardening.cmake.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  return()
endif()

# Each program stands alone: the C++ runtime, GCC's support library and the POSIX threads under
# std::thread are linked in, so that a user's machine needs nothing but Windows and its own C
# runtime (msvcrt.dll).
add_link_options(-static)
