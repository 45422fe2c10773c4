# Builds one layering probe and checks that it fails (the header is out of
# sight) or builds, as MUST says.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(MUST STREQUAL "fail")
  if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET}: ${HEADER} was found from a lower layer")
  endif()
  string(FIND "${all}" "${HEADER}: No such file or directory" where)
  if(where EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed, but not for want of ${HEADER}:\n${all}")
  endif()
else()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build:\n${all}")
  endif()
endif()
