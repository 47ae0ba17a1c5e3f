if(WIN32)
  # Every Windows test shares one Wine prefix inside the build folder.
  set(QUORIN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
endif()

# Windows tests run under Wine in the build's prefix (see cmake/wine-run.sh and cmake/wine32-run.sh).
function(quorin_test_environment name)
  if(WIN32)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "WINEPREFIX=${QUORIN_WINEPREFIX}")
  endif()
endfunction()

# The 32-bit Windows tests need a machine that runs 32-bit programs (cmake/RunsX86.cmake); elsewhere
# they are built, and CTest lists them as disabled rather than failing them.
function(quorin_test_runnable name)
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT QUORIN_RUNS_X86)
    set_tests_properties(${name} PROPERTIES DISABLED TRUE)
  endif()
endfunction()

# quorin_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS l...])
# One test program is one CTest test. Cross builds run it through CMAKE_CROSSCOMPILING_EMULATOR
# (Wine for Windows; qemu-i386 for the 32-bit Linux build where this machine runs no 32-bit programs).
function(quorin_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 600)
  quorin_test_environment(${name})
  quorin_test_runnable(${name})
endfunction()
