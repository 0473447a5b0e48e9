# Writes a text with CR LF line ends, as Windows editors expect:
#   cmake -DINPUT=file [-DGROFF=groff] -DOUTPUT=file -P crlf_text.cmake
# With GROFF, INPUT is a manual page and the text is its plain-text rendering.
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${INPUT}
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR errors)
    message(FATAL_ERROR "${GROFF} failed on ${INPUT}: ${errors}")
  endif()
else()
  file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
