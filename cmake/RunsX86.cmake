# QUORIN_RUNS_X86: whether this machine runs 32-bit x86 programs, the answer of scripts/runs-x86.sh.
# The test command passes it in on every configure; a configure without it asks once and keeps the answer.
if(NOT DEFINED QUORIN_RUNS_X86)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/runs-x86.sh
                  RESULT_VARIABLE quorin_probe_status OUTPUT_QUIET ERROR_QUIET)
  if(quorin_probe_status EQUAL 0)
    set(quorin_probe_answer ON)
  else()
    set(quorin_probe_answer OFF)
  endif()
  set(QUORIN_RUNS_X86 ${quorin_probe_answer} CACHE BOOL
      "This machine runs 32-bit x86 programs (scripts/runs-x86.sh)")
endif()
# The compiler checks read the toolchain file again; they get the answer instead of asking.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORIN_RUNS_X86)
