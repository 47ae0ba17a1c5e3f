# Runs COMMAND (a list) and passes when it exits with EXIT and its output matches OUTPUT; ctest's own
# output test would ignore how the program ended.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result STREQUAL EXIT)
  message(FATAL_ERROR "exit status ${result}, expected ${EXIT}\n${out}${err}")
endif()
if(NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "output does not match '${OUTPUT}':\n${out}${err}")
endif()
