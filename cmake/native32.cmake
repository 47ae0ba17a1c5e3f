# Portable code as static 32-bit Linux programs: run directly where this machine runs 32-bit programs,
# otherwise under qemu-i386 user-mode emulation.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
include(${CMAKE_CURRENT_LIST_DIR}/RunsX86.cmake)
if(NOT QUORIN_RUNS_X86)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
endif()
set(QUORIN_NATIVE32 ON CACHE BOOL "" FORCE)
