# Every layer and every part of the companion is a library of its own folder, whose
# headers are included by their path from src/ ("console/console.hpp"). A folder is put
# on the include path of its own library and of what links that library, and of
# nothing else: the build holds a directory for each folder with one link in it, to
# the folder, so that a target sees the headers of the layers it links and no others.
# doc/ARCHITECTURE.md says which layers each may link; the test `layers` holds the
# includes to it.

# acrewise_library(<target> <folder> [EXCLUDE <regex>...] [USES <library>...]): the
# sources of src/<folder> but its tests (and those matching an EXCLUDE) as a static
# library, which links the libraries it USES; the folder's headers on the include path
# of the library and of what links it.
function(acrewise_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE;USES")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  foreach(regex IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${regex}")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${arg_USES})
  string(REPLACE "/" "-" name ${folder})
  set(root ${PROJECT_BINARY_DIR}/headers/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# acrewise_command_layers(<suffix> <output buffer size>): the layers of the acrewise
# command, acrewise_console<suffix>, acrewise_answers<suffix>, acrewise_dialogue<suffix>
# and acrewise_program<suffix>, each linking the layers below it; the console's output
# buffer of the given size, or of its own when the size is empty. It is part of the
# Console class, so the layers above the console are built with the same size.
function(acrewise_command_layers suffix buffer_size)
  # The page's device is built with the page (web/); of the others, the one platform
  # device of the build.
  if(WIN32)
    set(other_device "/stdio_device\\.cpp$")
  else()
    set(other_device "/windows_device\\.cpp$")
  endif()
  acrewise_library(acrewise_console${suffix} console EXCLUDE "/browser_device\\.cpp$" ${other_device})
  if(buffer_size)
    target_compile_definitions(acrewise_console${suffix} PUBLIC
                               ACREWISE_OUTPUT_BUFFER_SIZE=${buffer_size})
  endif()
  acrewise_library(acrewise_answers${suffix} answers USES acrewise_console${suffix})
  acrewise_library(acrewise_dialogue${suffix} dialogue USES acrewise_answers${suffix}
                   acrewise_console${suffix})
  # The program's own pieces above the dialogue: its command line, and what a run's end
  # means for the process.
  acrewise_library(acrewise_program${suffix} program USES acrewise_dialogue${suffix})
endfunction()
