# What a Windows user downloads (make windows-zip): one folder with acrewise.exe, the
# manual as plain text and the example answer files, the texts with CR LF line ends
# as Windows editors expect.
find_program(ACREWISE_GROFF groff)
if(NOT ACREWISE_GROFF)
  message(FATAL_ERROR "groff not found (Debian package groff-base): it renders the manual as text")
endif()

set(package_texts ${CMAKE_BINARY_DIR}/package)
set(manual_text ${package_texts}/acrewise.txt)
set(crlf_text ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake)
add_custom_command(OUTPUT ${manual_text}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/doc/acrewise.1 -DGROFF=${ACREWISE_GROFF}
          -DOUTPUT=${manual_text} -P ${crlf_text}
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/acrewise.1 ${crlf_text}
  VERBATIM)
set(example_texts)
foreach(example ${example_answers})
  get_filename_component(name ${example} NAME)
  set(text ${package_texts}/examples/${name})
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${example} -DOUTPUT=${text} -P ${crlf_text}
    DEPENDS ${example} ${crlf_text}
    VERBATIM)
  list(APPEND example_texts ${text})
endforeach()
add_custom_target(package_texts ALL DEPENDS ${manual_text} ${example_texts})

install(TARGETS acrewise RUNTIME DESTINATION .)
install(FILES ${manual_text} DESTINATION .)
install(FILES ${example_texts} DESTINATION examples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME acrewise-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
