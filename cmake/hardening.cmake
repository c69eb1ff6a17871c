# The hardening that Debian's dpkg-buildflags gives a package, on Linux for every program and
# test of every build, so that the tests run the code as the package ships it. Included from
# CMakeLists.txt before the targets; other systems' linkers and C libraries have their own.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# glibc's checked variants of the string, memory and printf functions exist only where the
# compiler optimises; at -O0 the headers would warn instead.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)

# Relocations resolved at start and the table made read-only, and position-independent
# programs, so that their addresses are randomised.
add_link_options(-Wl,-z,relro,-z,now)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
